"""The show as the hack in XScreenSaver's settings app: the preview pane runs the hack's
command with the pane's own window added ("--root --window-id 0x..."). The tunnel moves in the
pane, and the hack ends with the pane: when the app switches to another hack, when it closes,
and when it is killed (the pane's window goes with it), leaving no file. What the hack's
settings pane saves is what the preview and the daemon run, whatever the saver's own dialog
saved."""
import os
import re
import shutil
import signal
import subprocess
import time
import unittest

from harness import (SaverTestCase, VirtualDisplay, moving_picture, run_folder_name, seconds_until_end,
                     wait_for)
from screensaver_daemon import ScreenSaverDaemon, missing

# The hack is gone this soon after the app stopped it or its window went, as after a locker's
# deactivation (tests/e2e/test_screen_saver_daemon.py).
END_BOUND_S = 1.5
# After a switch to another hack the app waits a moment of its own (0.4 s here) before it
# stops ours.
SWITCH_WAIT_S = 1.0
# Boxes of the overlays, in pixels (x, y, width, height) of the preview pane's window or of
# the 1024x768 screen: the FPS counter in the top left, the clock in the bottom right.
PREVIEW_FPS_BOX = (0, 0, 60, 25)
SCREEN_FPS_BOX = (0, 8, 150, 30)
SCREEN_CLOCK_BOX = (717, 730, 297, 30)
# Where the app's main window has its "Settings..." button, and where the hack's settings
# dialog, once moved to DIALOG_AT, has its "Show FPS" box and (from its bottom right) its
# "Save" button: the app runs without a window manager, so nothing moves them.
SETTINGS_BUTTON = (813, 540)
DIALOG_AT = (500, 100)
FPS_CHECK_BOX = (38, 211)
SAVE_FROM_BOTTOM_RIGHT = (58, 20)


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


def light_in_both(first, second, box):
    """Pixels of `box` (x, y, width, height) that are a light grey or white in both pictures:
    overlay text stands where it is while the tunnel behind it moves. (In the preview pane the
    text is scaled down and blends with the tunnel, so not pure white.)"""
    x, y, width, height = box
    crops = [subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", "-depth", "8",
                             "rgb:-"], capture_output=True, check=True).stdout for path in (first, second)]

    def light(crop, i):
        return min(crop[i:i + 3]) > 170 and max(crop[i:i + 3]) - min(crop[i:i + 3]) < 50
    return sum(1 for i in range(0, min(map(len, crops)), 3) if light(crops[0], i) and light(crops[1], i))


def light_in_pairs(shots, box):
    """light_in_both for each pair of pictures taken one after the other. A light patch of a
    slow tunnel (or a frame the loaded machine drew late) can stand still for one pair; text
    stands still in every pair, though its digits may change between two of them."""
    return [light_in_both(first, second, box) for first, second in zip(shots, shots[1:])]


def command_line(pid):
    """The arguments of process `pid`, its program included; none once it has gone."""
    try:
        with open(f"/proc/{pid}/cmdline") as file:
            return file.read().split("\0")[:-1]
    except (FileNotFoundError, ProcessLookupError):
        return []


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
        track = os.path.join(daemon.data_dir(), run_folder_name(pid), "track.mus")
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

    def overlay_shots(self, display, name, window="root", shots="abcd"):
        """A picture of the moving tunnel for each letter of `shots`, 0.4 s apart, once its
        overlays are in place (they jump there some 2.7 s into the show); None when the tunnel
        does not move."""
        def shoot(shot):
            return display.screenshot(os.path.join(self.shots, f"{name}-{shot}.png"), window)
        if not wait_for(lambda: moving_picture(shoot), 30, step=0.2):
            return None
        time.sleep(4)
        pictures = []
        for shot in shots:
            pictures.append(shoot(f"overlays-{shot}"))
            time.sleep(0.4)
        return pictures

    def test_a_box_unticked_in_the_pane_is_off_in_the_preview_and_in_the_daemons_run(self):
        # The saver's own dialog saved "Show FPS" on, and the pane has it ticked (--fps).
        display = self.enterContext(VirtualDisplay(1024, 768))
        daemon = self.enterContext(ScreenSaverDaemon(display, os.environ["DRELLION_BINARY"], nice=0,
                                                     options="--fps ", saved="CheckBox_FPS      .Checked=1\r\n"))
        output = self.enterContext(open(os.path.join(self.home, "settings.log"), "w"))
        app, why = daemon.start_settings_app(output)
        if not app:
            self.skipTest(why)
        self.addCleanup(self.close_app, app)
        pids = wait_for(daemon.hack_pids, 30, step=0.05)
        self.assertTrue(pids, "the preview pane starts the hack")
        self.assertIn("--fps", command_line(pids[0]))
        shots = self.overlay_shots(display, "pane-fps-ticked", hack_window(pids[0]))
        self.assertIsNotNone(shots, "the tunnel moves in the preview pane")
        self.assertGreater(max(light_in_pairs(shots, PREVIEW_FPS_BOX)), 10, "the FPS counter shows in the preview")

        # The hack's settings dialog: untick "Show FPS", save.
        before = display.xdotool("search", "--onlyvisible", "--name", "Drellion Settings").split()
        display.xdotool("mousemove", *map(str, SETTINGS_BUTTON), "click", "1")
        dialog = wait_for(lambda: [window for window in display.xdotool(
            "search", "--onlyvisible", "--name", "Drellion Settings").split() if window not in before], 10)
        self.assertTrue(dialog, "Settings... opens the hack's settings dialog")
        display.xdotool("windowmove", dialog[0], *map(str, DIALOG_AT))
        size = dict(re.findall(r"(WIDTH|HEIGHT)=(\d+)", display.xdotool("getwindowgeometry", "--shell", dialog[0])))
        time.sleep(0.5)
        display.screenshot(os.path.join(self.shots, "pane-dialog-fps-ticked.png"))
        display.xdotool("mousemove", str(DIALOG_AT[0] + FPS_CHECK_BOX[0]), str(DIALOG_AT[1] + FPS_CHECK_BOX[1]),
                        "click", "1")
        time.sleep(0.5)
        display.screenshot(os.path.join(self.shots, "pane-dialog-fps-unticked.png"))
        display.xdotool("mousemove", str(DIALOG_AT[0] + int(size["WIDTH"]) - SAVE_FROM_BOTTOM_RIGHT[0]),
                        str(DIALOG_AT[1] + int(size["HEIGHT"]) - SAVE_FROM_BOTTOM_RIGHT[1]), "click", "1")
        def ours_without_fps():
            ours = [line.split()[1:] for line in daemon.programs() if daemon.binary in line]
            return [arguments for arguments in ours if "--fps" not in arguments]
        saved = wait_for(ours_without_fps, 10)
        self.assertEqual(saved, [[daemon.binary, "--root"]], "the programs line has no --fps any more")

        # The preview restarts the hack with the saved command line: no FPS counter, though
        # the saver's own settings file still has it on.
        restarted = wait_for(lambda: [pid for pid in daemon.hack_pids()
                                           if command_line(pid) and "--fps" not in command_line(pid)], 30, step=0.05)
        self.assertTrue(restarted, "the preview runs the saved command line")
        self.assertEqual(command_line(restarted[0])[:3], [daemon.binary, "--root", "--window-id"])
        self.assertTrue(wait_for(lambda: not [pid for pid in daemon.hack_pids() if "--fps" in command_line(pid)], 10),
                        "the hack with --fps has ended")
        # Ten pictures: a light stretch of the tunnel's walls can fill the counter's corner for
        # a second or two; the counter would stand there in every pair.
        shots = self.overlay_shots(display, "pane-fps-unticked", hack_window(restarted[0]), "abcdefghij")
        self.assertIsNotNone(shots, "the tunnel moves in the preview pane")
        self.assertLess(min(light_in_pairs(shots, PREVIEW_FPS_BOX)), 5, "no FPS counter in the preview")
        display.xdotool("key", "ctrl+q")
        self.assertEqual(app.wait(timeout=10), 0)

        # The daemon's full-screen run: the clock (on by default) but no FPS counter.
        pid = daemon.activate()
        self.assertIsNotNone(pid, "the daemon starts the hack")
        self.assertEqual(command_line(pid), [daemon.binary, "--root"])
        shots = self.overlay_shots(display, "daemon-fps-unticked")
        self.assertIsNotNone(shots, "the tunnel moves in the daemon's window")
        self.assertGreater(max(light_in_pairs(shots, SCREEN_CLOCK_BOX)), 200, "the clock shows in the bottom right")
        self.assertLess(min(light_in_pairs(shots, SCREEN_FPS_BOX)), 10, "no FPS counter in the top left")
        self.assertEqual(self.hack_errors(), [])


if __name__ == "__main__":
    unittest.main()
