"""A monitor unplugged, plugged in again and moved with xrandr while the show runs (Xorg's
dummy driver): within a second the show's windows follow, the tunnel stays on the primary
monitor and the new monitor goes black; the remaining CRTC keeps the show's ramp, the show
writes nothing to the CRTC of the monitor that went, and at the end every CRTC has its own
ramp back and no file is left."""
import os
import subprocess
import tempfile
import unittest

import dummy_xorg
import hotplug
from harness import SaverTestCase, moving_picture, picture_stats, wait_for

TITLE = "Drellion 3D Screensaver"
# Each CRTC's own ramp before the show, and a ramp set on a CRTC whose monitor is off.
CALIBRATION = [
    tuple(tuple(min(65535, i * 250 + offset) for i in range(256)) for offset in (0, 10, 20)),
    tuple(tuple(min(65535, i * 200 + offset) for i in range(256)) for offset in (5, 15, 25)),
]
MARKER = tuple(tuple(min(65535, i * 100 + offset) for i in range(256)) for offset in (1, 2, 3))
# The goal is a second; the bound leaves room for two loaded cores.
BOUND_S = 5


@unittest.skipUnless(dummy_xorg.available(), "needs Xorg's dummy driver and root")
class MonitorHotplugTest(SaverTestCase):
    def setUp(self):
        super().setUp()
        self.display = dummy_xorg.DummyXorg().__enter__()
        self.addCleanup(self.display.__exit__, None, None, None)
        self.crtcs = self.display.crtcs()[:2]
        for crtc, ramp in zip(self.crtcs, CALIBRATION):
            self.display.set_ramp(crtc, ramp)
        self.runtime = tempfile.mkdtemp(prefix="drellion-runtime-")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.runtime])

    def write_settings(self, mode):
        os.makedirs(self.data_dir, exist_ok=True)
        with open(os.path.join(self.data_dir, "Hollowvane-2007.set"), "w", newline="") as out:
            out.write("[Adjustment_Form_Section]\r\nTrackBar_Gamma    .Position=50\r\nCheckBox_Music    .Checked=0\r\n"
                      f"Monitors={mode}\r\n")

    def shot(self, name):
        return self.display.screenshot(os.path.join(self.shots, f"hotplug-{name}.png"))

    def part(self, shot, rect, name):
        """One monitor's part of a screenshot."""
        x, y, width, height = rect
        path = os.path.join(self.shots, f"hotplug-{name}.png")
        subprocess.run(["convert", shot, "-crop", f"{width}x{height}+{x}+{y}", "+repage", path], check=True)
        return path

    def moving_on(self, rect, name):
        """True once the monitor at `rect` shows the moving tunnel."""
        return moving_picture(lambda shot: self.part(self.shot(f"{name}-{shot}"), rect, f"{name}-{shot}-part"))

    def black_on(self, rect, name):
        mean, spread = picture_stats(self.part(self.shot(name), rect, f"{name}-part"))
        return mean < 0.01 and spread < 0.01

    def rearrange(self, arrangement, name):
        """Runs xrandr and waits until the show's windows are where the monitor rule puts them;
        the seconds that took."""
        args, size, black = arrangement
        hotplug.xrandr(self.display, *args)
        self.assertEqual(hotplug.screen_size(self.display), size, name)
        seconds = hotplug.seconds_until(
            lambda: hotplug.show_windows(self.display, TITLE) == ((0, 0, 1280, 1024), black), BOUND_S)
        print(f"{name}: windows laid out again after {seconds} s", flush=True)
        self.assertIsNotNone(seconds, f"{name}: {hotplug.show_windows(self.display, TITLE)}")
        return seconds

    def test_primary_the_second_monitor_off_on_and_moved(self):
        self.write_settings("primary")
        process = self.start(self.display, "/s", extra_env={"XDG_RUNTIME_DIR": self.runtime})
        left, right = (0, 0, 1280, 1024), (1280, 0, 1280, 1024)
        self.assertTrue(wait_for(lambda: process.poll() is None and self.moving_on(left, "start"), 60, step=0.5))
        self.assertTrue(self.black_on(right, "start-right"))
        dimmed = [self.display.ramp(crtc) for crtc in self.crtcs]
        self.assertNotEqual(dimmed, CALIBRATION, "the show dims both CRTCs")

        self.rearrange(hotplug.OFF, "off")
        self.assertTrue(self.moving_on(left, "off"), "the tunnel goes on on the monitor left")
        # A ramp set on the CRTC whose monitor went: the show writes it no more.
        self.display.set_ramp(self.crtcs[1], MARKER)

        self.rearrange(hotplug.ON_RIGHT, "on")
        self.assertTrue(wait_for(lambda: self.black_on(right, "on-right"), BOUND_S), "the monitor back goes black")
        self.assertTrue(self.moving_on(left, "on"))

        self.rearrange(hotplug.BELOW, "below")
        below = (0, 1024, 1280, 1024)
        self.assertTrue(wait_for(lambda: self.black_on(below, "below-bottom"), BOUND_S), "black where it went")
        self.assertTrue(self.moving_on(left, "below"))
        self.assertEqual(self.display.ramp(self.crtcs[0]), dimmed[0], "the primary keeps the show's ramp")
        self.assertEqual(self.display.ramp(self.crtcs[1]), MARKER, "nothing written to the other CRTC meanwhile")

        self.display.xdotool("key", "a")
        self.assertEqual(process.wait(timeout=20), 0)
        self.assertEqual([self.display.ramp(crtc) == own for crtc, own in zip(self.crtcs, CALIBRATION)],
                         [True, True], "each CRTC's own ramp back")
        self.assertEqual(self.data_files(), ["Hollowvane-2007.set"])
        for record in os.listdir(self.runtime):  # the record's file stays, empty, for a process waiting on its lock
            self.assertEqual(os.path.getsize(os.path.join(self.runtime, record)), 0, f"{record} holds no show")

    def test_all_a_monitor_unplugged_and_back_gets_its_tunnel_again(self):
        self.write_settings("all")
        process = self.start(self.display, "/s", extra_env={"XDG_RUNTIME_DIR": self.runtime})
        left, right = (0, 0, 1280, 1024), (1280, 0, 1280, 1024)
        self.assertTrue(wait_for(lambda: process.poll() is None and self.moving_on(right, "all-start"), 60, step=0.5))
        for arrangement, name, window in ((hotplug.OFF, "all-off", left), (hotplug.ON_RIGHT, "all-on", (0, 0, 2560, 1024))):
            hotplug.xrandr(self.display, *arrangement[0])
            seconds = hotplug.seconds_until(lambda: hotplug.show_windows(self.display, TITLE) == (window, []), BOUND_S)
            print(f"{name}: window laid out again after {seconds} s", flush=True)
            self.assertIsNotNone(seconds, name)
        self.assertTrue(wait_for(lambda: self.moving_on(right, "all-on-right"), BOUND_S), "a tunnel on the monitor back")
        self.assertTrue(self.moving_on(left, "all-on-left"))
        self.display.xdotool("key", "a")
        self.assertEqual(process.wait(timeout=20), 0)
        self.assertEqual([self.display.ramp(crtc) == own for crtc, own in zip(self.crtcs, CALIBRATION)], [True, True])
        self.assertEqual(self.data_files(), ["Hollowvane-2007.set"])


if __name__ == "__main__":
    unittest.main()
