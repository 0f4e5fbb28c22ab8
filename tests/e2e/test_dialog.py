"""The settings dialog and the About box on a virtual display: opening, the ways of closing,
saving, Restore Defaults, first launch, dragging, the About box, Visit and a failed save."""
import contextlib
import os
import shlex
import signal
import stat
import sys
import time
import unittest

from harness import (SaverTestCase, VirtualDisplay, XClient, find_window, picture_stats, run_folder_name,
                     wait_for)

TITLE = "Drellion 3D Screensaver Configuration"
SETTINGS_FILE = "Hollowvane-2007.set"

# Points inside the dialog's client area (96-dpi pixels; Xvfb reports 96 dpi).
POINTS = {
    "ok": (384, 317),
    "cancel": (478, 317),
    "restore": (93, 317),
    "visit": (385, 277),
    "about": (479, 277),
    "radio_24": (50, 206),
    "label_master": (30, 28),
    "group_misc": (150, 118),
    "check_music": (30, 84),
    "check_idle": (26, 230),
    "button_ok_edge": (345, 310),
}


@contextlib.contextmanager
def steady_display():
    """A virtual display with one client connected throughout: Xvfb resets itself whenever its
    last client leaves, and a program connecting during that reset is turned away."""
    with VirtualDisplay(1024, 768) as display:
        keeper = XClient(display)
        try:
            yield display
        finally:
            keeper.close()


class DialogTest(SaverTestCase):
    def open_dialog(self, display, *args, extra_env=None):
        """Starts the saver and returns (process, window id) once the dialog is mapped."""
        process = self.start(display, *args, extra_env=extra_env)
        self.addCleanup(process.kill)
        window = find_window(display, f"^{TITLE}$", timeout=20)
        if not window:
            process.kill()
            self.fail("no dialog window: " + process.communicate()[1])
        self.assertTrue(wait_for(lambda: display.xdotool("getwindowname", window, check=False) == TITLE, 5))
        time.sleep(0.3)  # let it draw
        return process, window

    def visible_windows(self, display, name):
        """Ids of the mapped windows whose name matches."""
        return display.xdotool("search", "--onlyvisible", "--name", name, check=False).split()

    def click(self, display, window, point):
        """Clicks the named point of the dialog."""
        x, y = POINTS[point]
        display.xdotool("mousemove", "--window", window, str(x), str(y))
        time.sleep(0.1)
        display.xdotool("click", "1")

    def key(self, display, window, name):
        """Focuses the window, then presses a key."""
        display.xdotool("windowfocus", window)
        time.sleep(0.2)
        display.xdotool("key", name)

    def position(self, display, window):
        """The window's position on the screen."""
        out = display.xdotool("getwindowgeometry", window)
        x, y = out.split("Position: ")[1].split(" ")[0].split(",")
        return int(x), int(y)

    def finish(self, process, timeout=10):
        """Waits for the end of the process, which must exit with 0; returns its stderr."""
        code = process.wait(timeout=timeout)
        error = process.stderr.read()
        self.assertEqual(code, 0, error)
        return error

    def user_file(self):
        """The bytes of the user settings file, or None."""
        path = os.path.join(self.data_dir, SETTINGS_FILE)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as file:
            return file.read()

    def write_user_file(self, body):
        """Writes a user settings file with the given lines in its section."""
        os.makedirs(self.data_dir, exist_ok=True)
        with open(os.path.join(self.data_dir, SETTINGS_FILE), "wb") as file:
            file.write(b"[Adjustment_Form_Section]\r\n" + body)

    def test_no_argument_and_r_open_the_dialog_and_escape_closes_it_unsaved(self):
        for args in ((), ("/r",)):
            with self.subTest(args=args), steady_display() as display:
                process, window = self.open_dialog(display, *args)
                self.assertEqual(self.data_files(), [run_folder_name(process.pid)])
                self.assertEqual(self.run_files(process.pid), ["settings.txt", "text.txt"])
                geometry = display.xdotool("getwindowgeometry", window)
                self.assertIn("Geometry: 536x337", geometry)
                shot = display.screenshot(os.path.join(self.shots, f"dialog{''.join(args).replace('/', '-')}.png"),
                                          window=window)
                mean, deviation = picture_stats(shot)
                self.assertGreater(deviation, 0.1, "controls and the picture, not a blank window")
                self.click(display, window, "radio_24")  # a change that Escape must drop
                self.key(display, window, "Escape")
                self.finish(process)
                self.assertEqual(self.data_files(), [], "no settings written, both text files gone")

    def test_ok_writes_the_settings_file(self):
        with steady_display() as display:
            process, window = self.open_dialog(display)
            self.click(display, window, "radio_24")
            time.sleep(0.2)
            self.click(display, window, "ok")
            self.finish(process)
            self.assertEqual(self.user_file(),
                             b"[Adjustment_Form_Section]\r\n"
                             b"TrackBar_Volume   .Position=55\r\n"
                             b"TrackBar_Gamma    .Position=100\r\n"
                             b"CheckBox_Music    .Checked=1\r\n"
                             b"CheckBox_FPS      .Checked=0\r\n"
                             b"CheckBox_Mouse    .Checked=0\r\n"
                             b"CheckBox_ShowTime .Checked=1\r\n"
                             b"RadioButton_12    .Checked=0\r\n"
                             b"RadioButton_24    .Checked=1\r\n"
                             b"Monitors=primary\r\n"
                             b"IdleMinutes=0\r\n")
            self.assertEqual(self.data_files(), [SETTINGS_FILE])

    def test_the_idle_row_writes_and_removes_the_autostart_entry(self):
        entry = os.path.join(self.home, "autostart", "drellion.desktop")
        with steady_display() as display:
            process, window = self.open_dialog(display)
            self.click(display, window, "check_idle")
            time.sleep(0.2)
            self.click(display, window, "ok")
            self.finish(process)
            self.assertIn(b"IdleMinutes=5\r\n", self.user_file())
            with open(entry) as file:
                fields = dict(line.rstrip("\n").split("=", 1) for line in file if "=" in line)
            # The Exec value unescaped as a desktop does it: string escapes, then shell-like quotes.
            command = shlex.split(fields["Exec"].replace("\\\\", "\\").replace("%%", "%"))
            self.assertEqual(command, [os.path.realpath(os.environ["DRELLION_BINARY"]), "--idle", "5"])

            process, window = self.open_dialog(display)
            shot = display.screenshot(os.path.join(self.shots, "dialog-idle-on.png"), window=window)
            self.assertGreater(picture_stats(shot)[1], 0.1)
            self.click(display, window, "check_idle")
            time.sleep(0.2)
            self.click(display, window, "ok")
            self.finish(process)
            self.assertIn(b"IdleMinutes=0\r\n", self.user_file())
            self.assertFalse(os.path.exists(entry), "off removes the entry")

    def test_ok_writes_through_a_settings_file_that_is_a_link(self):
        dotfiles = os.path.join(self.home, "dotfiles")
        os.makedirs(dotfiles)
        os.makedirs(self.data_dir)
        real = os.path.join(dotfiles, "drellion.set")
        with open(real, "wb") as file:
            file.write(b"[Adjustment_Form_Section]\r\nCheckBox_FPS      .Checked=1\r\n")
        os.chmod(real, 0o640)
        link = os.path.join(self.data_dir, SETTINGS_FILE)
        os.symlink(os.path.join("..", "dotfiles", "drellion.set"), link)
        with steady_display() as display:
            process, window = self.open_dialog(display)
            self.click(display, window, "radio_24")
            time.sleep(0.2)
            self.click(display, window, "ok")
            self.finish(process)
        self.assertTrue(os.path.islink(link), "the link stays a link")
        self.assertEqual(os.readlink(link), os.path.join("..", "dotfiles", "drellion.set"))
        with open(real, "rb") as file:
            saved = file.read()
        self.assertIn(b"RadioButton_24    .Checked=1\r\n", saved)
        self.assertIn(b"CheckBox_FPS      .Checked=1\r\n", saved, "the linked file's own values were read")
        self.assertEqual(stat.S_IMODE(os.stat(real).st_mode), 0o640, "its mode is kept")
        self.assertEqual(sorted(os.listdir(dotfiles)), ["drellion.set"], "no temporary file is left")
        self.assertEqual(self.data_files(), [SETTINGS_FILE])

    def test_first_launch_deletes_the_stored_settings_before_the_dialog(self):
        for switch in ("/f", "/9"):
            with self.subTest(switch=switch), steady_display() as display:
                self.write_user_file(b"TrackBar_Volume   .Position=12\r\n")
                process, window = self.open_dialog(display, switch)
                self.assertIsNone(self.user_file(), "deleted before the dialog shows")
                self.click(display, window, "cancel")
                self.finish(process)
                self.assertEqual(self.data_files(), [])

    def test_restore_defaults_deletes_the_file_at_once_and_cancel_keeps_it_deleted(self):
        with steady_display() as display:
            self.write_user_file(b"CheckBox_Music    .Checked=0\r\n")
            process, window = self.open_dialog(display)
            self.assertIsNotNone(self.user_file())
            self.click(display, window, "restore")
            self.assertTrue(wait_for(lambda: self.user_file() is None, 5))
            self.click(display, window, "cancel")
            self.finish(process)
            self.assertEqual(self.data_files(), [])

    def test_dragging_a_label_or_group_box_moves_the_dialog_but_a_check_box_does_not(self):
        with steady_display() as display:
            process, window = self.open_dialog(display)
            for point, moves in (("label_master", True), ("group_misc", True), ("check_music", False),
                                 ("button_ok_edge", False)):
                with self.subTest(point=point):
                    before = self.position(display, window)
                    x, y = POINTS[point]
                    display.xdotool("mousemove", "--window", window, str(x), str(y))
                    display.xdotool("mousedown", "1")
                    for _ in range(4):
                        time.sleep(0.1)
                        display.xdotool("mousemove_relative", "15", "10")
                    time.sleep(0.1)
                    display.xdotool("mouseup", "1")
                    time.sleep(0.3)
                    after = self.position(display, window)
                    if moves:
                        self.assertEqual((after[0] - before[0], after[1] - before[1]), (60, 40))
                    else:
                        self.assertEqual(after, before)
            self.assertIsNone(process.poll(), "a press on OK that leaves the button is no click")
            self.key(display, window, "Escape")
            self.finish(process)

    def test_about_box_closes_with_a_key_and_opens_again(self):
        with steady_display() as display:
            process, window = self.open_dialog(display)
            for round_number, closer in enumerate(("key", "ok button")):
                self.click(display, window, "about")
                about = find_window(display, "^About$", timeout=10)
                self.assertTrue(about, f"About box, round {round_number}")
                self.assertIn("Geometry: 449x202", display.xdotool("getwindowgeometry", about))
                display.screenshot(os.path.join(self.shots, f"about-{round_number}.png"), window=about)
                self.click(display, window, "about")  # the disabled button opens no second box
                time.sleep(0.5)
                self.assertEqual(len(self.visible_windows(display, "^About$")), 1)
                if closer == "key":
                    self.key(display, about, "a")
                else:
                    display.xdotool("mousemove", "--window", about, "229", "176")
                    time.sleep(0.1)
                    display.xdotool("click", "1")
                self.assertTrue(wait_for(lambda: not self.visible_windows(display, "^About$"), 5),
                                f"About box closed by {closer}")
                self.assertIsNone(process.poll(), "the dialog stays open")
            self.click(display, window, "cancel")
            self.finish(process)

    def test_a_show_that_starts_and_ends_meanwhile_leaves_the_dialogs_files(self):
        """A show (here on a second screen) ends while the dialog is open: the About box still
        has its captions, since the show's files were its own."""
        with steady_display() as display, VirtualDisplay(800, 600) as other:
            process, window = self.open_dialog(display)
            show = self.start(other, "/s")
            self.assertTrue(wait_for(lambda: self.run_files(show.pid) == ["settings.txt", "text.txt", "track.mus"],
                                     20), "the show extracts into its own folder")
            self.assertEqual(self.run_files(process.pid), ["settings.txt", "text.txt"])
            time.sleep(1)
            show.send_signal(signal.SIGTERM)
            self.assertEqual(show.wait(timeout=10), 0, show.stderr.read())
            self.assertIsNone(self.run_files(show.pid))
            self.assertEqual(self.run_files(process.pid), ["settings.txt", "text.txt"],
                             "the show's end removed none of the dialog's files")
            with open(os.path.join(self.run_dir(process.pid), "text.txt")) as file:
                self.assertIn("Drellion 3D Screensaver", file.read())
            self.click(display, window, "about")
            about = find_window(display, "^About$", timeout=10)
            self.assertTrue(about, "the About box opens")
            self.key(display, about, "a")
            self.assertTrue(wait_for(lambda: not self.visible_windows(display, "^About$"), 5))
            self.click(display, window, "cancel")
            self.finish(process)
            self.assertEqual(self.data_files(), [])

    def test_visit_hands_the_home_page_to_the_desktop_browser(self):
        record = os.path.join(self.home, "visited.txt")
        data_home = os.path.join(self.home, "share")
        applications = os.path.join(data_home, "applications")
        os.makedirs(applications)
        browser = os.path.join(self.home, "browser.py")
        with open(browser, "w") as file:
            file.write("import sys\nopen(%r, 'a').write(repr(sys.argv[1:]) + '\\n')\n" % record)
        with open(os.path.join(applications, "drellion-test-browser.desktop"), "w") as file:
            file.write("[Desktop Entry]\nType=Application\nName=Test browser\n"
                       f"Exec={sys.executable} {browser} %u\n"
                       "MimeType=x-scheme-handler/http;x-scheme-handler/https;\n")
        with open(os.path.join(self.home, "mimeapps.list"), "w") as file:
            file.write("[Default Applications]\nx-scheme-handler/https=drellion-test-browser.desktop\n"
                       "x-scheme-handler/http=drellion-test-browser.desktop\n")
        with steady_display() as display:
            process, window = self.open_dialog(display, extra_env={"XDG_DATA_HOME": data_home,
                                                                     "XDG_CURRENT_DESKTOP": "X-Generic"})
            with open(os.path.join(self.run_dir(process.pid), "settings.txt")) as file:
                address = [line.split("=", 1)[1].strip() for line in file if line.startswith("main_web_site_url")][0]
            self.click(display, window, "visit")
            self.assertTrue(wait_for(lambda: os.path.exists(record), 10), "the browser was started")
            time.sleep(0.3)
            with open(record) as file:
                self.assertEqual(file.read(), repr([address]) + "\n", "the address as one argument")
            self.assertIsNone(process.poll())
            self.click(display, window, "cancel")
            self.finish(process)

    def test_a_failed_save_shows_the_error_and_keeps_the_dialog(self):
        with steady_display() as display:
            os.makedirs(os.path.join(self.data_dir, SETTINGS_FILE))  # a folder cannot be replaced by a file
            process, window = self.open_dialog(display)
            self.click(display, window, "ok")
            boxes = wait_for(lambda: self.visible_windows(display, "^Drellion 3D Screensaver$"), 10)
            self.assertTrue(boxes, "an error box")
            error_box = boxes[0]
            display.screenshot(os.path.join(self.shots, "save-error.png"), window=error_box)
            self.assertIsNone(process.poll(), "the dialog stays open")
            self.key(display, error_box, "Return")
            self.assertTrue(wait_for(lambda: not self.visible_windows(display, "^Drellion 3D Screensaver$"), 5))
            self.assertEqual(self.data_files(), [SETTINGS_FILE, run_folder_name(process.pid)])
            self.assertEqual(self.run_files(process.pid), ["settings.txt", "text.txt"])
            self.click(display, window, "cancel")
            self.finish(process)
            self.assertTrue(os.path.isdir(os.path.join(self.data_dir, SETTINGS_FILE)))
            self.assertEqual(self.data_files(), [SETTINGS_FILE])


if __name__ == "__main__":
    unittest.main()
