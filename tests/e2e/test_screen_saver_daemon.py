"""The show as XScreenSaver's hack: the daemon starts it in its own window, and when the daemon
deactivates (it unblanks and sends SIGTERM at once) the hack ends soon and leaves no file,
whether it was drawing the tunnel or still loading."""
import os
import time
import unittest

from harness import SaverTestCase, VirtualDisplay, picture_difference, wait_for
from screensaver_daemon import ScreenSaverDaemon, missing

# The hack is gone this soon after the deactivation; the figures themselves (a goal of
# 0.3 s) come from bench/run-screen-saver-end.
END_BOUND_S = 1.5
# The daemon runs hacks at a niceness of 10: on a loaded machine that starves the hack's loading
# for tens of seconds, and the scheduler is not what is tested. bench/run-screen-saver-end
# measures at the daemon's own niceness.
NICE = 0


class ScreenSaverDaemonTest(SaverTestCase):
    def setUp(self):
        super().setUp()
        reason = missing(os.environ["DRELLION_BINARY"])
        if reason:
            self.skipTest(reason)

    def test_deactivation_ends_the_drawing_hack_soon_and_leaves_no_file(self):
        with VirtualDisplay(1280, 1024) as display, \
                ScreenSaverDaemon(display, os.environ["DRELLION_BINARY"], nice=NICE) as daemon:
            pid = daemon.activate()
            self.assertIsNotNone(pid, "the daemon starts the hack")

            def drawing():
                a = display.screenshot(os.path.join(self.home, "a.png"))
                time.sleep(0.3)
                b = display.screenshot(os.path.join(self.home, "b.png"))
                return picture_difference(a, b) > 0.01
            self.assertTrue(wait_for(drawing, 30, step=0.2), "the tunnel moves in the daemon's window")
            ended = daemon.deactivate_and_time(pid)
            self.assertIsNotNone(ended, "the hack ends")
            self.assertLess(ended, END_BOUND_S)
            self.assertEqual(os.listdir(daemon.data_dir()), [])

    def test_deactivation_while_the_hack_loads_ends_it_soon_and_leaves_no_file(self):
        with VirtualDisplay(1280, 1024) as display, \
                ScreenSaverDaemon(display, os.environ["DRELLION_BINARY"], nice=NICE) as daemon:
            pid = daemon.activate()
            self.assertIsNotNone(pid, "the daemon starts the hack")
            time.sleep(0.2)  # the display is being set up: the loading screen's window and context
            ended = daemon.deactivate_and_time(pid)
            self.assertIsNotNone(ended, "the hack ends")
            self.assertLess(ended, END_BOUND_S)
            folder = daemon.data_dir()
            self.assertEqual(os.listdir(folder) if os.path.isdir(folder) else [], [])


if __name__ == "__main__":
    unittest.main()
