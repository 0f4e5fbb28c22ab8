"""Outputs of a headless sway created and moved while the show runs: within a second every
output there is has one window of the show again (a black one, or in `all` mode a tunnel's),
and the tunnel goes on on the first output; a new output in `all` mode shows its own tunnel.
sway 1.7's headless outputs cannot be disabled ("Failed to commit output"): outputs go away on a
sway nested in a headless one, whose outputs are windows of the outer sway. The black window
of an output that went goes with it, and the show ends at once when the last output went."""
import os
import signal
import subprocess
import unittest

import hotplug
from harness import SaverTestCase, moving_picture, picture_difference, picture_stats, seconds_until_end, wait_for
from wayland_compositors import NestedSway, Sway

WIDTH, HEIGHT = 640, 512
# Where sway puts the output create_output makes: right of the others, at its default size.
NEW_OUTPUT = (2 * WIDTH, 0, 1920, 1080)
# The goal is a second; the bound leaves room for two loaded cores.
BOUND_S = 5


class SwayHotplugTest(SaverTestCase):
    def write_settings(self, mode):
        os.makedirs(self.data_dir, exist_ok=True)
        with open(os.path.join(self.data_dir, "Hollowvane-2007.set"), "w", newline="") as out:
            out.write(f"[Adjustment_Form_Section]\r\nCheckBox_Music    .Checked=0\r\nMonitors={mode}\r\n")

    def part(self, sway, box, name):
        """A screenshot of every output, cut to `box` (x, y, width, height)."""
        shot = sway.screenshot(os.path.join(self.shots, f"wayland-hotplug-{name}.png"))
        x, y, width, height = box
        path = os.path.join(self.shots, f"wayland-hotplug-{name}-part.png")
        subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage", path], check=True)
        return path

    def moving_on(self, sway, box, name):
        return moving_picture(lambda shot: self.part(sway, box, f"{name}-{shot}"))

    def goes_on(self, sway, box, name):
        """True once the part `box` of the screen changes: sway's pixman renderer, loaded,
        repaints its headless outputs a second or more apart, too slow for moving_picture."""
        before = self.part(sway, box, f"{name}-before")
        return wait_for(lambda: picture_difference(before, self.part(sway, box, f"{name}-now")) > 0.01, 30, step=0.5)

    def change(self, sway, process, name, outputs, *command):
        """Runs swaymsg and waits until each of the `outputs` outputs has one window of the
        show; the seconds that took."""
        sway.swaymsg(*command)
        laid_out = lambda: (len(hotplug.sway_windows(sway, process.pid)) == outputs and
                            hotplug.sway_laid_out(sway, process.pid))
        seconds = hotplug.seconds_until(laid_out, BOUND_S, step=0.02)
        print(f"{name}: every output covered again after {seconds} s", flush=True)
        self.assertIsNotNone(seconds, f"{name}: {hotplug.sway_windows(sway, process.pid)}")
        self.assertIsNone(process.poll(), f"{name}: the show goes on")
        return seconds

    def test_primary_an_output_created_gets_a_window_and_one_moved_keeps_it(self):
        self.write_settings("primary")
        left = (0, 0, WIDTH, HEIGHT)
        with Sway(WIDTH, HEIGHT, outputs=2) as sway:
            process = self.start(sway, "/s")
            self.assertTrue(wait_for(lambda: process.poll() is None and self.moving_on(sway, left, "start"), 40,
                                     step=0.2))
            self.assertTrue(hotplug.sway_laid_out(sway, process.pid))
            self.change(sway, process, "create", 3, "create_output")
            self.assertTrue(self.goes_on(sway, left, "created"), "the tunnel stays on the first output")
            self.change(sway, process, "move", 3, "output", "HEADLESS-2", "position", "0", str(HEIGHT))
            self.assertTrue(self.goes_on(sway, left, "moved"))
            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(timeout=10), 0, process.stderr.read())
            self.assertEqual(self.data_files(), ["Hollowvane-2007.set"])

    def test_all_an_output_created_gets_its_own_window(self):
        self.write_settings("all")
        left = (0, 0, WIDTH, HEIGHT)
        with Sway(WIDTH, HEIGHT, outputs=2) as sway:
            process = self.start(sway, "/s")
            self.assertTrue(wait_for(lambda: process.poll() is None and self.moving_on(sway, left, "all-start"), 40,
                                     step=0.2))
            self.change(sway, process, "all-create", 3, "create_output")
            # A picture, not sway's grey background nor black. (Whether it moves is not asked:
            # sway's pixman renderer, loaded, repaints a new 1920 x 1080 headless output seconds apart.)
            self.assertTrue(wait_for(lambda: picture_stats(self.part(sway, NEW_OUTPUT, "all-created-new"))[1] > 0.03,
                                     30, step=0.5), "a tunnel on the new output")
            self.assertTrue(self.goes_on(sway, left, "all-created-left"), "the tunnel goes on on the first output")
            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(timeout=10), 0, process.stderr.read())
            self.assertEqual(self.data_files(), ["Hollowvane-2007.set"])

    def test_an_output_that_goes_loses_its_window_and_the_last_one_going_ends_the_show(self):
        self.write_settings("primary")
        with NestedSway(outputs=2) as sway:
            process = self.start(sway, "/s")
            self.assertTrue(wait_for(lambda: process.poll() is None and len(hotplug.sway_windows(sway, process.pid)) == 2
                                     and hotplug.sway_laid_out(sway, process.pid), 40, step=0.2),
                            "a window of the show on each output")
            self.assertTrue(wait_for(lambda: os.path.exists(os.path.join(self.run_dir(process.pid), "track.mus")), 40,
                                     step=0.1), "the show loads")
            sway.unplug("WL-2")
            seconds = hotplug.seconds_until(lambda: list(hotplug.sway_windows(sway, process.pid)) == ["WL-1"] and
                                            hotplug.sway_laid_out(sway, process.pid), BOUND_S, step=0.02)
            print(f"unplugged: one window on the output left after {seconds} s", flush=True)
            self.assertIsNotNone(seconds, hotplug.sway_windows(sway, process.pid))
            self.assertIsNone(process.poll(), "the show goes on")
            ended = seconds_until_end(process.pid, lambda: sway.unplug("WL-1"), 20)
            print(f"the last output unplugged: the show ended after {ended} s", flush=True)
            self.assertIsNotNone(ended, "the show ends with no output left")
            self.assertEqual(process.wait(timeout=10), 0, process.stderr.read())
            self.assertEqual(self.data_files(), ["Hollowvane-2007.set"])


if __name__ == "__main__":
    unittest.main()
