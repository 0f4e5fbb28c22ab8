"""The show as the hack in XScreenSaver's settings app: the preview pane runs the hack's
command with the pane's own window added ("--root --window-id 0x..."). The tunnel moves in the
pane, and the hack ends with the pane: when the app switches to another hack, when it closes,
and when it is killed (the pane's window goes with it), leaving no file."""
import os
import re
import shutil
import signal
import subprocess
import unittest

from harness import SaverTestCase, VirtualDisplay, moving_picture, seconds_until_end, wait_for
from screensaver_daemon import ScreenSaverDaemon, missing

# The hack is gone this soon after the app stopped it or its window went, as after a locker's
# deactivation (tests/e2e/test_screen_saver_daemon.py).
END_BOUND_S = 1.5
# After a switch to another hack the app waits a moment of its own (0.4 s here) before it
# stops ours.
SWITCH_WAIT_S = 1.0


def hack_window(pid):
    """The window the app gave hack `pid`: the id after --window-id on its command line."""
    with open(f"/proc/{pid}/cmdline") as file:
        arguments = file.read().split("\0")
    return arguments[arguments.index("--window-id") + 1]


def selected_row(display, path, preview):
    """The screen position (x, y) of the hack list's selected row and its height: the band of
    selection blue to the left of the preview window `preview`."""
    info = subprocess.run(["xwininfo", "-id", preview], env=display.env(), capture_output=True, text=True,
                          check=True, timeout=30).stdout
    value = {key: int(number) for key, number in re.findall(r"^\s*(Absolute upper-left [XY]|Height):\s*(\d+)",
                                                            info, re.MULTILINE)}
    left, top, height = value["Absolute upper-left X"], value["Absolute upper-left Y"], value["Height"]
    display.screenshot(path)
    pixels = subprocess.run(["convert", path, "-crop", f"{left}x{height}+0+{top}", "+repage", "-depth", "8",
                             "rgb:-"], capture_output=True, check=True).stdout
    band = []
    for y in range(height):
        row = pixels[y * left * 3:(y + 1) * left * 3]
        blue = [x for x in range(left) if row[3 * x + 2] > 200 and row[3 * x + 2] - row[3 * x] > 100]
        if len(blue) > left // 2:
            band.append((y, sum(blue) // len(blue)))
    if not band:
        return None
    y, x = band[len(band) // 2]
    return x, top + y, len(band)


class ScreenSaverSettingsTest(SaverTestCase):
    def setUp(self):
        super().setUp()
        reason = missing(os.environ["DRELLION_BINARY"])
        if not reason and not shutil.which("xscreensaver-settings"):
            reason = "xscreensaver-settings is not installed"
        if reason:
            self.skipTest(reason)

    def open_settings(self):
        """A display with the daemon and its settings app, our hack (the only one) selected;
        (display, daemon, app, the hack's pid), all stopped at the test's end. The hacks run at
        the normal niceness: at the app's 10, a loaded machine starves the loading for tens of
        seconds, and the scheduler is not what is tested."""
        display = self.enterContext(VirtualDisplay(1024, 768))
        daemon = self.enterContext(ScreenSaverDaemon(display, os.environ["DRELLION_BINARY"], nice=0))
        output = self.enterContext(open(os.path.join(self.home, "settings.log"), "w"))
        app = daemon.start_as_user(["xscreensaver-settings"], output)
        self.addCleanup(self.close_app, app)
        hack = wait_for(daemon.hack_pids, 30, step=0.05)
        self.assertTrue(hack, "the preview pane starts the hack")
        return display, daemon, app, hack[0]

    @staticmethod
    def close_app(app):
        if app.poll() is None:
            app.kill()
        app.wait(timeout=10)

    def hack_errors(self):
        """What the hacks wrote to the app's output about themselves."""
        with open(os.path.join(self.home, "settings.log")) as log:
            return [line for line in log if line.startswith("drellion:")]

    @staticmethod
    def wait_for_loading(daemon, pid):
        """True once hack `pid` loads: its track is written just after the loading screen goes
        up, before the pictures."""
        track = os.path.join(daemon.data_dir(), f"run-{pid}", "track.mus")
        return wait_for(lambda: os.path.exists(track), 30, step=0.005)

    def test_the_pane_shows_the_tunnel_and_the_hack_ends_with_a_switch_and_with_the_app(self):
        display, daemon, app, pid = self.open_settings()
        with open(f"/proc/{pid}/cmdline") as file:
            self.assertEqual(file.read().split("\0")[:3], [daemon.binary, "--root", "--window-id"])
        window = hack_window(pid)
        moving = wait_for(lambda: moving_picture(lambda shot: display.screenshot(
            os.path.join(self.shots, f"settings-preview-{shot}.png"), window)), 30, step=0.2)
        self.assertTrue(moving, "the tunnel moves in the preview pane")
        display.screenshot(os.path.join(self.shots, "settings-preview.png"))

        # A click on the row above ours in the hack list picks another hack.
        row = selected_row(display, os.path.join(self.home, "list.png"), window)
        self.assertIsNotNone(row, "our hack is the selected row of the list")
        x, y, height = row
        ended = seconds_until_end(pid, lambda: display.xdotool("mousemove", str(x), str(y - height), "click", "1"))
        self.assertIsNotNone(ended, "switching to another hack ends ours")
        self.assertLess(ended, SWITCH_WAIT_S + END_BOUND_S)
        self.assertEqual(os.listdir(daemon.data_dir()), [])
        display.screenshot(os.path.join(self.shots, "settings-switched.png"))

        # Back to ours, then the app closes (Ctrl+Q) while the new hack loads.
        display.xdotool("mousemove", str(x), str(y), "click", "1")
        again = wait_for(daemon.hack_pids, 30, step=0.05)
        self.assertTrue(again, "switching back starts our hack again")
        self.assertTrue(self.wait_for_loading(daemon, again[0]))
        ended = seconds_until_end(again[0], lambda: display.xdotool("key", "ctrl+q"))
        self.assertIsNotNone(ended, "closing the app ends the hack")
        self.assertLess(ended, END_BOUND_S)
        self.assertEqual(app.wait(timeout=10), 0)
        self.assertEqual(os.listdir(daemon.data_dir()), [])
        self.assertEqual(self.hack_errors(), [])

    def test_a_killed_app_takes_the_loading_hack_with_it(self):
        _, daemon, app, pid = self.open_settings()
        self.assertTrue(self.wait_for_loading(daemon, pid))
        ended = seconds_until_end(pid, lambda: app.send_signal(signal.SIGKILL))
        self.assertIsNotNone(ended, "the hack ends once the pane's window is gone")
        self.assertLess(ended, END_BOUND_S)
        self.assertEqual(os.listdir(daemon.data_dir()), [])
        self.assertEqual(self.hack_errors(), [])


if __name__ == "__main__":
    unittest.main()
