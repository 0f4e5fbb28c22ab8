"""The show ends at once whatever it is doing: a key, a click, SIGTERM or its host window gone
ends it right after the start, in the GL driver's load, while the pictures go up and while the
tunnel is drawn, with status 0, no file left and, on Xorg's dummy driver, each CRTC's own ramp
back. The seconds each end took are printed; the bounds here leave room for a loaded machine
(bench/run-screen-saver-end measures the goal)."""
import glob
import os
import signal
import subprocess
import tempfile
import time
import unittest

import dummy_xorg
from harness import (SaverTestCase, VirtualDisplay, XClient, moving_picture, picture_stats, seconds_until_end,
                     wait_for)
from show_phases import HOLD_LIBRARY, LOADING_PHASES, PhaseHold, in_phase
from wayland_compositors import NestedSway, Sway
from xtest_input import XTestInput

SETTINGS_FILE = "Hollowvane-2007.set"
# What a loaded machine may add to an end that takes some 0.01 s when idle.
END_BOUND_S = 1.5
# Two calibrations, one per CRTC, different from each other and from the straight ramp.
CALIBRATION = [
    tuple(tuple(min(65535, i * 250 + offset) for i in range(256)) for offset in (0, 10, 20)),
    tuple(tuple(min(65535, i * 200 + offset) for i in range(256)) for offset in (5, 15, 25)),
]


def press_key(process, display):
    with_xtest(display, lambda keys: keys.key("a"))


def click(process, display):
    with_xtest(display, lambda keys: keys.click(1))


def with_xtest(display, send):
    """Sends input through XTest (xdotool's own start can take a third of a second on a
    loaded machine, which the printed seconds would count)."""
    keys = XTestInput(display)
    try:
        send(keys)
    finally:
        keys.close()


def terminate(process, display):
    process.send_signal(signal.SIGTERM)


class QuickEndCase(SaverTestCase):
    """Starting a show, waiting for one of its phases, ending it and checking what is left."""

    def write_settings(self, body):
        os.makedirs(self.data_dir, exist_ok=True)
        with open(os.path.join(self.data_dir, SETTINGS_FILE), "w", newline="") as out:
            out.write("[Adjustment_Form_Section]\r\n" + body)

    gl_vendor = "libGLX_mesa"  # the GL vendor library the driver's load maps

    def reach(self, display, process, phase, window=None):
        """Waits until the show is in `phase`: "start" (its own code runs, nothing made yet),
        "watching" (it watches for input), "driver load" (the GL vendor library is mapped: the driver loads, ~110 ms on an idle
        machine), "upload" (the track is written: the pictures go up next) or "drawing" (the
        tunnel moves, in `window` when given)."""
        if phase in LOADING_PHASES:
            self.assertTrue(wait_for(lambda: in_phase(process.pid, phase, self.data_dir, self.gl_vendor), 20, step=0.002), phase)
        elif window:
            path = os.path.join(self.shots, f"{self._testMethodName}-window.png")
            self.assertTrue(wait_for(lambda: picture_stats(display.screenshot(path, hex(window)))[1] > 0.05, 30,
                                     step=0.3), "the tunnel shows in the window")
        else:
            shoot = lambda shot: display.screenshot(os.path.join(self.shots, f"{self._testMethodName}-{shot}.png"))
            self.assertTrue(wait_for(lambda: process.poll() is None and moving_picture(shoot), 30, step=0.2),
                            "the tunnel moves")

    def end_in(self, display, process, phase, how, name, window=None):
        """Ends the show in `phase` by `how`; checks the status, the time and the files left."""
        self.reach(display, process, phase, window)
        seconds = seconds_until_end(process.pid, lambda: how(process, display), 20)
        self.assertIsNotNone(seconds, "the show ended")
        print(f"\n{name}: ended after {seconds:.3f} s", end="")
        self.assertEqual(process.wait(timeout=10), 0, process.stderr.read())
        self.assertLess(seconds, END_BOUND_S)
        self.assertEqual([file for file in self.data_files() if file != SETTINGS_FILE], [],
                         "the run's folder and its files are gone")


class QuickEndTest(QuickEndCase):
    def test_a_key_and_a_click_end_the_show_in_every_phase(self):
        for phase in ("watching", "driver load", "upload", "drawing"):
            for name, how in (("key", press_key), ("click", click)):
                with self.subTest(phase=phase, by=name), VirtualDisplay(1280, 1024) as display:
                    process = self.start(display, "/s")
                    self.end_in(display, process, phase, how, f"{name} in the {phase}")

    def test_moves_made_while_the_show_loads_do_not_end_it(self):
        """With exit on mouse move, moves made before the first frame end nothing, those made
        while the tunnel is drawn do."""
        self.write_settings("CheckBox_Mouse    .Checked=1\r\n")
        with VirtualDisplay(1280, 1024) as display:
            pointer = XTestInput(display)
            try:
                process = self.start(display, "/s")
                self.reach(display, process, "driver load")
                for x in range(100, 1100, 10):
                    pointer.move(x, x // 2)
                self.reach(display, process, "drawing")
                self.assertIsNone(process.poll(), "the moves while loading ended nothing")
                self.end_in(display, process, "drawing", lambda process, display: [
                    pointer.move(x, 300) for x in range(100, 800, 10)], "moves while drawing")
            finally:
                pointer.close()

    def test_a_host_window_gone_ends_the_show_in_every_phase(self):
        """The window a locker gave the show goes away; input there is the locker's. (A window
        gone before the show looked at it is an error of the command line.)"""
        for phase in ("driver load", "upload", "drawing"):
            with self.subTest(phase=phase), VirtualDisplay(640, 480) as display:
                client = XClient(display)
                try:
                    window = client.make_window(320, 200)
                    process = self.start(display, "--window-id", str(window))
                    if phase == "drawing":
                        self.reach(display, process, phase, window)
                        display.xdotool("key", "a")
                        time.sleep(0.3)
                        self.assertIsNone(process.poll(), "a key is the window owner's")
                    self.end_in(display, process, phase, lambda process, display: client.destroy(window),
                                f"window gone in the {phase}", window)
                    self.assertEqual(process.stderr.read(), "", "the window going away is no error")
                finally:
                    client.close()  # while the server is there: Xlib ends the process otherwise


def type_key(process, sway):
    sway.type_key("a")


class WaylandQuickEndTest(QuickEndCase):
    """On a headless sway (keys through wtype's virtual keyboard): the key reaches the show once
    its window is up with the loading screen, before the driver loads."""
    gl_vendor = "libEGL_mesa"

    def test_a_key_ends_the_show_in_the_driver_load_the_upload_and_while_drawing(self):
        self.write_settings("CheckBox_Music    .Checked=0\r\n")
        for phase in ("driver load", "upload", "drawing"):
            with self.subTest(phase=phase), Sway(1280, 1024) as sway:
                sway.plug_keyboard()
                process = self.start(sway, "/s")
                self.end_in(sway, process, phase, type_key, f"key in the {phase} on Wayland")

    def test_a_window_closed_by_the_compositor_ends_the_show_held_in_its_driver_load_or_upload(self):
        """The show's thread does not come back from the phase until the test says so: the
        watching thread reads the close and ends the show."""
        if not HOLD_LIBRARY:
            self.skipTest("DRELLION_HOLD_PHASE is not set")
        self.write_settings("CheckBox_Music    .Checked=0\r\n")
        for phase in ("driver-load", "upload"):
            with self.subTest(phase=phase), Sway(1280, 1024, outputs=2) as sway:
                hold = PhaseHold(phase)
                self.addCleanup(hold.close)
                process = self.start(sway, "/s", extra_env=hold.env())
                self.assertTrue(wait_for(hold.held, 60, step=0.01), f"the show reaches the {phase}")
                kill = lambda process, sway: sway.swaymsg("[app_id=drellion] kill")
                self.end_in(sway, process, "start", kill, f"windows closed by sway, held in the {phase}")

    def test_the_last_output_gone_ends_the_show_held_in_its_driver_load(self):
        """On a sway nested in another, whose output goes when its window in the outer one closes."""
        if not HOLD_LIBRARY:
            self.skipTest("DRELLION_HOLD_PHASE is not set")
        self.write_settings("CheckBox_Music    .Checked=0\r\n")
        with NestedSway(outputs=1) as sway:
            hold = PhaseHold("driver-load")
            self.addCleanup(hold.close)
            process = self.start(sway, "/s", extra_env=hold.env())
            self.assertTrue(wait_for(hold.held, 60, step=0.01), "the show reaches the driver's load")
            self.end_in(sway, process, "start", lambda process, sway: sway.unplug("WL-1"),
                        "the last output gone, held in the driver-load")


@unittest.skipUnless(dummy_xorg.available(), "needs Xorg's dummy driver and root")
class QuickEndGammaTest(QuickEndCase):
    def setUp(self):
        super().setUp()
        self.display = dummy_xorg.DummyXorg().__enter__()
        self.addCleanup(self.display.__exit__, None, None, None)
        self.outputs = self.display.crtcs()[:2]
        self.runtime = tempfile.mkdtemp(prefix="drellion-runtime-")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.runtime])
        self.write_settings("TrackBar_Gamma    .Position=50\r\nCheckBox_Music    .Checked=0\r\n")

    def calibrated(self):
        """Which of the two CRTCs have their calibration."""
        return [self.display.ramp(crtc) == ramp for crtc, ramp in zip(self.outputs, CALIBRATION)]

    def test_each_end_in_each_phase_leaves_each_crtcs_own_ramp(self):
        # Input before the show watches for it is not the show's: a key waits for the watching.
        for name, how, first in (("key", press_key, "watching"), ("SIGTERM", terminate, "start")):
            for phase in (first, "driver load", "upload", "drawing"):
                with self.subTest(phase=phase, by=name):
                    for crtc, ramp in zip(self.outputs, CALIBRATION):
                        self.display.set_ramp(crtc, ramp)
                    process = self.start(self.display, "/s", extra_env={"XDG_RUNTIME_DIR": self.runtime})
                    if phase == "drawing":
                        self.assertTrue(wait_for(lambda: self.calibrated() == [False, False], 30),
                                        "the show applies its gamma on each CRTC")
                    self.end_in(self.display, process, phase, how, f"{name} in the {phase}")
                    # Ramps changed a moment before the quick end could give them back are the
                    # watchdog's, a moment later.
                    wait_for(lambda: self.calibrated() == [True, True], 2)
                    self.assertEqual(self.calibrated(), [True, True], "each CRTC's own ramp back")
                    for record in glob.glob(os.path.join(self.runtime, "drellion-gamma-*")):
                        with open(record) as text:
                            self.assertEqual(text.read(), "", "the gamma record names no show")


if __name__ == "__main__":
    unittest.main()
