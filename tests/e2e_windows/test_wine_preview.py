"""drellion.scr's preview under Wine: the picture stretched over a host window made by the
preview host helper, the end when the host destroys it, and at once without a host."""
import os
import subprocess
import unittest

from wine_harness import PREVIEW_HOST, ROOT, SCR, WineTestCase, picture_difference, wait_for
from host_process import HostProcess

PICTURE = os.path.join(ROOT, "resources", "bitmaps", "logo_prev.bmp")
LEFT, TOP, WIDTH, HEIGHT = 200, 150, 152, 112


class WinePreviewTest(WineTestCase):
    width, height = 800, 600

    def reference(self):
        """The preview picture scaled to the host's size by ImageMagick."""
        path = os.path.join(self.shots, f"win-preview-reference-{WIDTH}x{HEIGHT}.png")
        subprocess.run(["convert", PICTURE, "-sample", f"{WIDTH}x{HEIGHT}!", path], check=True)
        return path

    def test_the_picture_fills_the_host_and_ends_with_it(self):
        if not os.path.isfile(PREVIEW_HOST):
            self.skipTest(f"{PREVIEW_HOST} is not built")
        host = HostProcess(self, PREVIEW_HOST, WIDTH, HEIGHT, LEFT, TOP)
        before = self.crop(self.shot("host"), LEFT, TOP, WIDTH, HEIGHT, "host-empty")
        reference = self.reference()
        self.assertGreater(picture_difference(before, reference), 0.1, "the empty host does not show the picture")
        process = self.wine(SCR, "/p", str(host.window))

        def shows_picture():
            if process.poll() is not None:
                return False
            area = self.crop(self.shot("preview"), LEFT, TOP, WIDTH, HEIGHT, "preview")
            return picture_difference(area, reference) < 0.04
        self.assertTrue(wait_for(shows_picture, 60, step=0.3), "the 155 x 115 picture fills the 152 x 112 host")
        self.assertIsNone(process.poll())
        host.send("destroy")
        self.assertEqual(process.wait(timeout=15), 0, "the preview ends when its host is destroyed")
        self.assertEqual(self.data_files(), [], "the preview writes no files")

    def test_no_window_or_a_bad_one_ends_at_once(self):
        # No window given is a command line that cannot be understood; a window that is gone
        # is the preview's quiet end.
        for argument, code in (("0", 1), ("123456789", 0)):
            with self.subTest(window=argument):
                process = self.wine(SCR, "/p", argument)
                self.assertEqual(process.wait(timeout=60), code)
                self.assertEqual(self.data_files(), [])


if __name__ == "__main__":
    unittest.main()
