"""Two monitors side by side (Xorg's dummy driver): the tunnel on the primary one and black on
the other, or a tunnel on each; input on the black monitor ends the show like anywhere else."""
import os
import subprocess
import time
import unittest

import dummy_xorg
from harness import SaverTestCase, picture_stats, wait_for


@unittest.skipUnless(dummy_xorg.available(), "needs Xorg's dummy driver and root")
class MonitorsTest(SaverTestCase):
    def setUp(self):
        super().setUp()
        self.display = dummy_xorg.DummyXorg().__enter__()
        self.addCleanup(self.display.__exit__, None, None, None)

    def write_mode(self, mode):
        os.makedirs(self.data_dir, exist_ok=True)
        with open(os.path.join(self.data_dir, "Hollowvane-2007.set"), "w", newline="") as out:
            out.write("[Adjustment_Form_Section]\r\nCheckBox_Music    .Checked=0\r\n" +
                      (f"Monitors={mode}\r\n" if mode else ""))

    def halves(self, name):
        """Mean and spread of the grey values of the left and the right monitor."""
        shot = self.display.screenshot(os.path.join(self.shots, f"monitors-{name}.png"))
        stats = []
        for left in (0, 1280):
            half = os.path.join(self.shots, f"monitors-{name}-{left}.png")
            subprocess.run(["convert", shot, "-crop", f"1280x1024+{left}+0", "+repage", half], check=True)
            stats.append(picture_stats(half))
        return stats

    def test_primary_draws_on_the_primary_monitor_and_a_click_on_the_black_one_ends_it(self):
        self.write_mode(None)  # a file without the key: primary
        process = self.start(self.display, "/s")
        lit = wait_for(lambda: process.poll() is None and self.halves("primary")[0][1] > 0.03, 40, step=0.5)
        self.assertTrue(lit, "the tunnel shows on the primary monitor")
        (_, left_spread), (right_mean, right_spread) = self.halves("primary")
        self.assertGreater(left_spread, 0.03)
        self.assertLess(right_mean, 0.01, "the other monitor is black")
        self.assertLess(right_spread, 0.01)
        self.display.xdotool("mousemove", "1900", "500")
        self.display.xdotool("click", "1")
        self.assertEqual(process.wait(timeout=10), 0)

    def test_all_draws_a_tunnel_on_each_monitor(self):
        self.write_mode("all")
        process = self.start(self.display, "/s")
        lit = wait_for(lambda: process.poll() is None and all(s[1] > 0.03 for s in self.halves("all")), 40, step=0.5)
        self.assertTrue(lit, "a tunnel on each monitor")
        time.sleep(0.2)
        self.display.xdotool("key", "a")
        self.assertEqual(process.wait(timeout=10), 0)


if __name__ == "__main__":
    unittest.main()
