"""The virtual displays of the end-to-end tests: tests that start at the same moment (other
checkouts' test runs on this machine) each get a server of their own."""
import subprocess
import threading
import time
import unittest

from harness import VirtualDisplay


def screen_size(display):
    """The width and height the server on `display` reports."""
    out = subprocess.run(["xdpyinfo", "-display", display], capture_output=True, text=True, timeout=30).stdout
    for line in out.splitlines():
        if "dimensions:" in line:
            width, height = line.split()[1].split("x")
            return int(width), int(height)
    return None


class VirtualDisplayTest(unittest.TestCase):
    def test_displays_started_at_once_are_each_their_own_server(self):
        for _ in range(4):
            sizes = [(320 + 16 * i, 240) for i in range(3)]
            displays = [VirtualDisplay(*size) for size in sizes]
            start = threading.Barrier(len(displays))
            errors = []

            def enter(display):
                start.wait()
                try:
                    display.__enter__()
                except RuntimeError as error:
                    errors.append(error)

            threads = [threading.Thread(target=enter, args=(display,)) for display in displays]
            for thread in threads:
                thread.start()
            for thread in threads:
                thread.join()
            try:
                self.assertEqual(errors, [])
                time.sleep(0.3)  # a server that lost a race for its number has ended by now
                self.assertEqual(len({display.display for display in displays}), len(displays))
                for display, size in zip(displays, sizes):
                    self.assertIsNone(display.process.poll(), f"the server of {display.display} runs")
                    self.assertEqual(screen_size(display.display), size, f"{display.display} is the test's own")
            finally:
                for display in displays:
                    if display.process:
                        display.__exit__(None, None, None)


if __name__ == "__main__":
    unittest.main()
