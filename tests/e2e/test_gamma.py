"""The display's ramps come back, each CRTC its own, however the show ends: a key, SIGKILL,
the connection killed from outside (xkill), and shows that overlap in either end order.
Runs on Xorg's dummy driver, whose two CRTCs keep exact ramps."""
import os
import signal
import subprocess
import unittest

import dummy_xorg
from harness import SaverTestCase, find_window, moving_picture, wait_for

# Two known calibrations, different from each other and from the straight ramp.
CALIBRATION = [
    tuple(tuple(min(65535, i * 250 + offset) for i in range(256)) for offset in (0, 10, 20)),
    tuple(tuple(min(65535, i * 200 + offset) for i in range(256)) for offset in (5, 15, 25)),
]


@unittest.skipUnless(dummy_xorg.available(), "needs Xorg's dummy driver and root")
class GammaTest(SaverTestCase):
    def setUp(self):
        super().setUp()
        self.display = dummy_xorg.DummyXorg().__enter__()
        self.addCleanup(self.display.__exit__, None, None, None)
        self.outputs = self.display.crtcs()[:2]
        for crtc, ramp in zip(self.outputs, CALIBRATION):
            self.display.set_ramp(crtc, ramp)
        os.makedirs(self.data_dir, exist_ok=True)
        with open(os.path.join(self.data_dir, "Hollowvane-2007.set"), "w", newline="") as out:
            out.write("[Adjustment_Form_Section]\r\nTrackBar_Gamma    .Position=50\r\n"
                      "CheckBox_Music    .Checked=0\r\n")

    def ramps(self):
        return [self.display.ramp(crtc) for crtc in self.outputs]

    def calibrated(self):
        """Which of the two CRTCs have their calibration (assertions print two booleans,
        not two ramps of 768 entries)."""
        return [ramp == calibration for ramp, calibration in zip(self.ramps(), CALIBRATION)]

    def start_show(self):
        """A show whose gamma is applied on both CRTCs."""
        process = self.start(self.display, "/s")
        dimmed = wait_for(lambda: self.calibrated() == [False, False], 30)
        self.assertTrue(dimmed, "the show applies its gamma on every CRTC")
        return process

    def end_with_a_key(self, process):
        """Presses a key once the show draws frames (input on the loading screen is dropped)."""
        shoot = lambda shot: self.display.screenshot(os.path.join(self.shots, f"gamma-{shot}.png"))
        self.assertTrue(wait_for(lambda: moving_picture(shoot), 30, step=0.2), "the show draws frames")
        self.display.xdotool("key", "a")
        self.assertEqual(process.wait(timeout=10), 0)

    def assert_calibration_back(self, what):
        wait_for(lambda: self.calibrated() == [True, True], 2)
        self.assertEqual(self.calibrated(), [True, True], f"each CRTC's own ramp back within 2 s after {what}")

    def test_a_key_gives_each_crtc_its_own_ramp_back(self):
        process = self.start_show()
        self.end_with_a_key(process)
        self.assertEqual(self.calibrated(), [True, True])

    def test_sigkill_and_a_killed_connection_leave_the_ramps_to_the_watchdog(self):
        for how in ("SIGKILL", "xkill"):
            with self.subTest(how=how):
                process = self.start_show()
                if how == "SIGKILL":
                    process.kill()
                    process.wait(timeout=10)
                else:
                    window = find_window(self.display, "Drellion")
                    self.assertIsNotNone(window)
                    subprocess.run(["xkill", "-id", window], env=self.display.env(), timeout=30,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    self.assertEqual(process.wait(timeout=10), 1)
                    self.assertIn("connection to X display", process.stderr.read())
                self.assert_calibration_back(how)
        # The killed run's files go with the next run: after it, only the user's settings stay.
        process = self.start_show()
        self.end_with_a_key(process)
        self.assertEqual(self.data_files(), ["Hollowvane-2007.set"])

    def test_overlapping_shows_end_with_the_ramps_from_before_the_first(self):
        for first_ends_first in (True, False):
            with self.subTest(first_ends_first=first_ends_first):
                a = self.start_show()
                a_ramps = self.ramps()
                # B, a locker's hack on the root window with a gamma of its own, starts while A
                # runs: it finds A's ramps on the display.
                b = self.start(self.display, "--root", "--gamma", "80")
                try:
                    self.assertTrue(wait_for(lambda: self.ramps() not in (a_ramps, CALIBRATION), 30),
                                    "B applies its own gamma")
                    order = (a, b) if first_ends_first else (b, a)
                    order[0].send_signal(signal.SIGTERM)
                    self.assertEqual(order[0].wait(timeout=10), 0)
                    self.assertEqual(self.calibrated(), [False, False], "the other show still runs dimmed")
                    order[1].send_signal(signal.SIGTERM)
                    self.assertEqual(order[1].wait(timeout=10), 0)
                    self.assert_calibration_back("the last show")
                finally:
                    for process in (a, b):
                        if process.poll() is None:
                            process.kill()
                            process.wait(timeout=10)


if __name__ == "__main__":
    unittest.main()
