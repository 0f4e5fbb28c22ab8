"""Two monitors side by side (Xorg's dummy driver): the tunnel on the primary one and black on
the other, or a tunnel on each; input on the black monitor ends the show like anywhere else."""
import os
import subprocess
import unittest

import dummy_xorg
from harness import SaverTestCase, moving_picture, picture_stats, wait_for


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
        """The left and the right monitor's pictures."""
        shot = self.display.screenshot(os.path.join(self.shots, f"monitors-{name}.png"))
        halves = []
        for left in (0, 1280):
            half = os.path.join(self.shots, f"monitors-{name}-{left}.png")
            subprocess.run(["convert", shot, "-crop", f"1280x1024+{left}+0", "+repage", half], check=True)
            halves.append(half)
        return halves

    def wait_for_tunnel(self, process, name):
        """Waits until the primary monitor shows the moving tunnel, so that input is heeded from now on."""
        return wait_for(lambda: process.poll() is None and
                        moving_picture(lambda shot: self.halves(f"{name}-{shot}")[0]), 60, step=0.5)

    def test_primary_draws_on_the_primary_monitor_and_a_click_on_the_black_one_ends_it(self):
        self.write_mode(None)  # a file without the key: primary
        process = self.start(self.display, "/s")
        self.assertTrue(self.wait_for_tunnel(process, "primary"), "the tunnel shows on the primary monitor")
        (_, left_spread), (right_mean, right_spread) = map(picture_stats, self.halves("primary"))
        self.assertGreater(left_spread, 0.03)
        self.assertLess(right_mean, 0.01, "the other monitor is black")
        self.assertLess(right_spread, 0.01)
        self.display.xdotool("mousemove", "1900", "500")
        self.display.xdotool("click", "1")
        self.assertEqual(process.wait(timeout=10), 0)

    def test_all_draws_a_tunnel_on_each_monitor(self):
        self.write_mode("all")
        process = self.start(self.display, "/s")
        self.assertTrue(self.wait_for_tunnel(process, "all"))
        self.assertTrue(all(spread > 0.03 for _, spread in map(picture_stats, self.halves("all"))),
                        "a tunnel on each monitor")
        self.display.xdotool("key", "a")
        self.assertEqual(process.wait(timeout=10), 0)


if __name__ == "__main__":
    unittest.main()
