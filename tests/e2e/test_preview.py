"""The preview mode on a virtual display: the picture stretched over a host window made here
(through Xlib with ctypes), following its size, and the end when that window is destroyed."""
import ctypes
import os
import subprocess
import time
import unittest

from harness import SaverTestCase, VirtualDisplay, XClient, picture_difference, wait_for

PICTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "bitmaps",
                       "logo_prev.bmp")
HOST_X, HOST_Y = 200, 150


class PreviewTest(SaverTestCase):
    def region(self, display, width, height, name):
        """A screenshot of the host window's area."""
        whole = display.screenshot(os.path.join(self.shots, f"preview-{name}-screen.png"))
        path = os.path.join(self.shots, f"preview-{name}.png")
        subprocess.run(["convert", whole, "-crop", f"{width}x{height}+{HOST_X}+{HOST_Y}", "+repage", path],
                       check=True)
        return path

    def reference(self, width, height):
        """The preview picture scaled to width x height by ImageMagick."""
        path = os.path.join(self.home, f"reference-{width}x{height}.png")
        subprocess.run(["convert", PICTURE, "-sample", f"{width}x{height}!", path], check=True)
        return path

    def test_the_picture_fills_the_host_follows_its_size_and_ends_with_it(self):
        with VirtualDisplay(800, 600) as display:
            client = XClient(display)
            try:
                self.check_host_window(display, client)
            finally:
                client.close()  # while the display still runs: Xlib ends the process on a lost server

    def check_host_window(self, display, client):
        """Runs the preview in a window of `client` through its size change and destruction."""
        host = client.make_window(152, 112, HOST_X, HOST_Y)
        process = self.start(display, "/p", str(host))
        self.addCleanup(process.kill)

        def matches(width, height, name):
            if process.poll() is not None:
                return False
            return picture_difference(self.region(display, width, height, name),
                                      self.reference(width, height)) < 0.03
        self.assertTrue(wait_for(lambda: matches(152, 112, "small"), 10),
                        "the 155 x 115 picture, shrunk to fill the 152 x 112 host exactly")

        client.xlib.XResizeWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint]
        client.xlib.XResizeWindow(client.handle, host, 310, 230)
        client.xlib.XSync(client.handle, 0)
        self.assertTrue(wait_for(lambda: matches(310, 230, "large"), 10), "the picture follows the host's size")

        self.assertIsNone(process.poll())
        client.destroy(host)
        code = process.wait(timeout=5)
        self.assertEqual(code, 0, process.stderr.read())
        self.assertEqual(self.data_files(), [], "the preview writes no files")

    def test_no_window_or_a_bad_one_ends_at_once(self):
        with VirtualDisplay(800, 600) as display:
            keeper = XClient(display)  # keeps Xvfb from resetting between the runs
            try:
                # No window given is a command line that cannot be understood; a window that is
                # gone is the preview's quiet end.
                for argument, code in (("0", 1), ("123456789", 0)):
                    with self.subTest(window=argument):
                        process = self.start(display, "/p", argument)
                        self.assertEqual(process.wait(timeout=5), code)
                        self.assertEqual(self.data_files(), [])
            finally:
                keeper.close()

    def test_a_stop_signal_ends_the_preview(self):
        with VirtualDisplay(800, 600) as display:
            client = XClient(display)
            try:
                host = client.make_window(100, 80, HOST_X, HOST_Y)
                process = self.start(display, "/p", str(host))
                self.addCleanup(process.kill)
                time.sleep(1)
                self.assertIsNone(process.poll())
                process.terminate()
                self.assertEqual(process.wait(timeout=5), 0)
            finally:
                client.close()


if __name__ == "__main__":
    unittest.main()
