"""Outputs of a headless sway disabled, enabled and created while the show runs: within a
second every output there is has one window of the show again, the tunnel stays on the first
output and the others are black; the show then ends cleanly."""
import os
import signal
import subprocess
import unittest

import hotplug
from harness import SaverTestCase, moving_picture, picture_stats, wait_for
from wayland_compositors import Sway

WIDTH, HEIGHT = 640, 512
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

    def black_on(self, sway, box, name):
        mean, spread = picture_stats(self.part(sway, box, name))
        return mean < 0.01 and spread < 0.01

    def change(self, sway, process, name, *command):
        """Runs swaymsg and waits until each output has one window of the show; the seconds."""
        sway.swaymsg(*command)
        seconds = hotplug.seconds_until(lambda: hotplug.sway_laid_out(sway, process.pid), BOUND_S, step=0.02)
        print(f"{name}: every output covered again after {seconds} s", flush=True)
        self.assertIsNotNone(seconds, f"{name}: {hotplug.sway_windows(sway, process.pid)}")
        self.assertIsNone(process.poll(), f"{name}: the show goes on")

    def test_outputs_disabled_enabled_and_created_during_the_show(self):
        self.write_settings("primary")
        left, right = (0, 0, WIDTH, HEIGHT), (WIDTH, 0, WIDTH, HEIGHT)
        with Sway(WIDTH, HEIGHT, outputs=2) as sway:
            process = self.start(sway, "/s")
            self.assertTrue(wait_for(lambda: process.poll() is None and self.moving_on(sway, left, "start"), 40,
                                     step=0.2))
            self.assertTrue(hotplug.sway_laid_out(sway, process.pid))

            self.change(sway, process, "disable", "output", "HEADLESS-2", "disable")
            self.assertEqual(list(hotplug.sway_windows(sway, process.pid)), ["HEADLESS-1"])
            self.assertTrue(self.moving_on(sway, left, "disabled"), "the tunnel goes on, no black window over it")

            self.change(sway, process, "enable", "output", "HEADLESS-2", "enable")
            self.assertTrue(wait_for(lambda: self.black_on(sway, right, "enabled-right"), BOUND_S),
                            "the output back is black")
            self.assertTrue(self.moving_on(sway, left, "enabled"))

            self.change(sway, process, "create", "create_output")
            self.assertEqual(len(hotplug.sway_windows(sway, process.pid)), 3)
            self.assertTrue(self.moving_on(sway, left, "created"))

            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(timeout=10), 0, process.stderr.read())
            self.assertEqual(self.data_files(), ["Hollowvane-2007.set"])

    def test_all_the_first_output_disabled_moves_the_tunnel_to_the_other(self):
        self.write_settings("all")
        left, right = (0, 0, WIDTH, HEIGHT), (WIDTH, 0, WIDTH, HEIGHT)
        with Sway(WIDTH, HEIGHT, outputs=2) as sway:
            process = self.start(sway, "/s")
            self.assertTrue(wait_for(lambda: process.poll() is None and self.moving_on(sway, right, "all-start"), 40,
                                     step=0.2))
            self.change(sway, process, "all-disable", "output", "HEADLESS-1", "disable")
            # sway's space keeps the other output where it was: the one output there is now.
            self.assertTrue(wait_for(lambda: self.moving_on(sway, (0, 0, WIDTH, HEIGHT), "all-disabled"), BOUND_S))
            self.change(sway, process, "all-enable", "output", "HEADLESS-1", "enable")
            self.assertTrue(wait_for(lambda: self.moving_on(sway, left, "all-enabled-left"), BOUND_S))
            self.assertTrue(self.moving_on(sway, right, "all-enabled-right"))
            process.send_signal(signal.SIGTERM)
            self.assertEqual(process.wait(timeout=10), 0, process.stderr.read())


if __name__ == "__main__":
    unittest.main()
