"""The settings dialog and the About box on a virtual display: opening, the ways of closing,
saving, Restore Defaults, first launch, dragging, the About box, Visit and a failed save."""
import contextlib
import os
import pwd
import shlex
import shutil
import signal
import stat
import subprocess
import sys
import time
import unittest

import screensaver_daemon
from harness import (SaverTestCase, SessionBus, VirtualDisplay, XClient, find_window, picture_stats, run_folder_name,
                     wait_for)

TITLE = "Drellion 3D Screensaver Configuration"
# MATE's screen saver and the dialog beside it run as this ordinary user.
MATE_USER = "nobody"
# A client that owns a name on the session bus until it is killed (Debian's python3-dbus).
NAME_OWNER = r'''
import sys, time, dbus
dbus.SessionBus().request_name(sys.argv[1])
print("owned", flush=True)
time.sleep(3600)
'''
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
    "spin_idle": (108, 238),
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

    def idle_processes(self):
        """The live idle processes of this test's settings folder, as {pid: minutes}."""
        found = {}
        for name in os.listdir("/proc"):
            try:
                with open(f"/proc/{name}/cmdline", "rb") as file:
                    arguments = file.read().split(b"\0")
                with open(f"/proc/{name}/environ", "rb") as file:
                    environment = file.read().split(b"\0")
                with open(f"/proc/{name}/status") as file:
                    zombie = "\nState:\tZ" in file.read()
            except OSError:
                continue
            if (not zombie and len(arguments) > 2 and arguments[1] == b"--idle"
                    and b"XDG_CONFIG_HOME=" + self.home.encode() in environment):
                found[int(name)] = arguments[2].decode()
        return found

    def stop_idle_processes(self):
        for pid in self.idle_processes():
            os.kill(pid, signal.SIGKILL)

    def save_idle_row(self, display, change):
        """Opens the dialog, changes its idle row, saves; the dialog's error output. The idle
        process the dialog starts keeps the error output open, so it goes to a file."""
        errors = open(os.path.join(self.home, "dialog-errors"), "w+")
        self.addCleanup(errors.close)
        env = display.env({"XDG_CONFIG_HOME": self.home, "SDL_AUDIODRIVER": "dummy"})
        process = subprocess.Popen([os.environ["DRELLION_BINARY"]], env=env, stdout=subprocess.DEVNULL, stderr=errors)
        self.addCleanup(process.kill)
        window = find_window(display, f"^{TITLE}$", timeout=20)
        self.assertTrue(window, "no dialog window")
        time.sleep(0.3)
        change(window)
        time.sleep(0.2)
        self.click(display, window, "ok")
        self.assertEqual(process.wait(timeout=20), 0)
        errors.seek(0)
        return errors.read()

    def test_the_idle_row_writes_and_removes_the_autostart_entry_and_starts_and_stops_the_process(self):
        entry = os.path.join(self.home, "autostart", "drellion.desktop")
        self.addCleanup(self.stop_idle_processes)
        with steady_display() as display:
            tick = lambda window: self.click(display, window, "check_idle")
            self.assertEqual(self.save_idle_row(display, tick), "")
            self.assertIn(b"IdleMinutes=5\r\n", self.user_file())
            with open(entry) as file:
                fields = dict(line.rstrip("\n").split("=", 1) for line in file if "=" in line)
            # The Exec value unescaped as a desktop does it: string escapes, then shell-like quotes.
            command = shlex.split(fields["Exec"].replace("\\\\", "\\").replace("%%", "%"))
            self.assertEqual(command, [os.path.realpath(os.environ["DRELLION_BINARY"]), "--idle", "5"])
            self.assertTrue(wait_for(lambda: list(self.idle_processes().values()) == ["5"], 10),
                            f"one idle process waiting 5 minutes: {self.idle_processes()}")
            first = list(self.idle_processes())[0]

            # Saved again unchanged: the same process goes on.
            self.assertEqual(self.save_idle_row(display, lambda window: None), "")
            self.assertEqual(self.idle_processes(), {first: "5"})

            def seven(window):
                self.click(display, window, "spin_idle")
                display.xdotool("key", "ctrl+a", "7", "Tab")
            self.assertEqual(self.save_idle_row(display, seven), "")
            self.assertIn(b"IdleMinutes=7\r\n", self.user_file())
            self.assertTrue(wait_for(lambda: list(self.idle_processes().values()) == ["7"], 10),
                            f"the 5-minute one replaced by a 7-minute one: {self.idle_processes()}")
            self.assertNotIn(first, self.idle_processes())

            def untick(window):
                display.screenshot(os.path.join(self.shots, "dialog-idle-on.png"), window=window)
                tick(window)
            self.assertEqual(self.save_idle_row(display, untick), "")
            self.assertIn(b"IdleMinutes=0\r\n", self.user_file())
            self.assertFalse(os.path.exists(entry), "off removes the entry")
            self.assertEqual(self.idle_processes(), {}, "off stops the process")

    def test_where_a_screen_saver_daemon_runs_the_idle_row_says_so_and_stays_off(self):
        """The stored choice is on; the row shows off and cannot be changed, so OK keeps it."""
        entry = os.path.join(self.home, "autostart", "drellion.desktop")
        self.addCleanup(self.stop_idle_processes)
        for daemon in ("xscreensaver-window", "xscreensaver", "mate-bus-name", "mate-screensaver"):
            with self.subTest(daemon=daemon), steady_display() as display, contextlib.ExitStack() as stack:
                self.write_user_file(b"IdleMinutes=12\r\n")
                if daemon == "mate-screensaver":
                    process, window = self.open_dialog_in_mate_session(display, stack)
                else:
                    process, window = self.open_dialog(display, extra_env=self.start_daemon(daemon, display, stack))
                shot = display.screenshot(os.path.join(self.shots, f"dialog-idle-{daemon}.png"), window=window)
                self.assertGreater(picture_stats(shot)[1], 0.1)
                self.click(display, window, "check_idle")
                time.sleep(0.2)
                self.click(display, window, "ok")
                self.assertEqual(process.wait(timeout=20), 0)
                self.assertIn(b"IdleMinutes=12\r\n", self.user_file(), "the stored choice as it was")
                self.assertFalse(os.path.exists(entry), "no autostart entry written")
                self.assertEqual(self.idle_processes(), {}, "no idle process started")

    def open_dialog_in_mate_session(self, display, stack):
        """The dialog run as an ordinary user in a session bus where MATE's screen saver runs
        (it refuses root's hacks, and a session bus takes only its own user); (process, window)."""
        reason = mate_missing()
        if reason:
            self.skipTest(reason)
        user = pwd.getpwnam(MATE_USER)
        for folder, _, files in os.walk(self.home):
            for name in [folder] + [os.path.join(folder, name) for name in files]:
                os.chown(name, user.pw_uid, user.pw_gid)
        # No accessibility bus: it would outlive the session bus.
        env = display.env({"XDG_CONFIG_HOME": self.home, "HOME": self.home, "SDL_AUDIODRIVER": "dummy",
                           "NO_AT_BRIDGE": "1"})
        for name in ("DBUS_SESSION_BUS_ADDRESS", "XDG_RUNTIME_DIR"):
            env.pop(name, None)
        # The daemon's id first, then the dialog once the daemon owns its name on the bus.
        script = ('mate-screensaver --no-daemon >/dev/null 2>&1 & echo $!; '
                  'until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus '
                  'org.freedesktop.DBus.NameHasOwner string:org.mate.ScreenSaver | grep -q true; do sleep 0.2; done; '
                  'exec "$0"')

        def as_user():
            os.setgroups([])
            os.setgid(user.pw_gid)
            os.setuid(user.pw_uid)
        process = subprocess.Popen(["dbus-run-session", "--", "sh", "-c", script, os.environ["DRELLION_BINARY"]],
                                   env=env, cwd=self.home, preexec_fn=as_user, stdout=subprocess.PIPE,
                                   stderr=subprocess.PIPE, text=True)
        daemon = int(process.stdout.readline())
        stack.callback(lambda: (process.kill(), process.wait(), process.stdout.close(), process.stderr.close()))
        stack.callback(lambda: program_of(daemon).startswith("mate-screensave") and os.kill(daemon, signal.SIGKILL))
        window = find_window(display, f"^{TITLE}$", timeout=30)
        self.assertTrue(window, "no dialog window")
        time.sleep(0.3)
        return process, window

    def start_daemon(self, daemon, display, stack):
        """Starts what the dialog takes for a screen-saver daemon in the session; the
        environment the dialog needs to see it."""
        if daemon == "xscreensaver":
            reason = screensaver_daemon.missing(os.environ["DRELLION_BINARY"])
            if reason:
                self.skipTest(reason)
            xscreensaver = stack.enter_context(screensaver_daemon.ScreenSaverDaemon(display, os.environ["DRELLION_BINARY"]))
            self.assertTrue(wait_for(lambda: xscreensaver.command("-time"), 20), "XScreenSaver's daemon answers")
            return {}
        if daemon == "xscreensaver-window":
            # A window marked as XScreenSaver's daemon marks its own.
            client = XClient(display)
            stack.callback(client.close)
            marked = client.make_window(1, 1, -10, -10)
            set_string(client, marked, "_SCREENSAVER_VERSION", "6.06")
            return {}
        bus = stack.enter_context(SessionBus())
        owner = subprocess.Popen(["/usr/bin/python3", "-c", NAME_OWNER, "org.mate.ScreenSaver"],
                                 env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.address), stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE, text=True)
        stack.callback(lambda: (owner.kill(), owner.wait(), owner.stdout.close(), owner.stderr.close()))
        self.assertEqual(owner.stdout.readline().strip(), "owned", "MATE's screen saver's bus name is taken")
        return {"DBUS_SESSION_BUS_ADDRESS": bus.address}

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

    def test_without_its_settings_program_the_dialog_modes_say_so_and_leave_no_files(self):
        # The saver alone in a bin/ folder: drellion-settings neither beside it nor in
        # ../libexec/drellion. The stored settings stay (not even the first launch's delete).
        alone = self.lone_saver()
        folder = os.path.dirname(os.path.dirname(alone))
        self.write_user_file(b"TrackBar_Volume   .Position=12\r\n")
        with steady_display() as display:
            for args in (("/c",), ("/f",)):
                with self.subTest(args=args):
                    env = display.env({"XDG_CONFIG_HOME": self.home, "SDL_AUDIODRIVER": "dummy"})
                    result = subprocess.run([alone, *args], env=env, capture_output=True, text=True, timeout=60)
                    self.assertEqual(result.returncode, 1, result.stderr)
                    self.assertIn("drellion-settings", result.stderr)
                    self.assertIn(os.path.join(folder, "libexec", "drellion"), result.stderr, "where it was looked for")
                    self.assertEqual(self.data_files(), [SETTINGS_FILE], "no run folder left")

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


def mate_missing():
    """Why MATE's screen saver cannot run beside the dialog here, or None."""
    for tool in ("mate-screensaver", "dbus-run-session", "dbus-send"):
        if not shutil.which(tool):
            return f"{tool} is not installed"
    if os.getuid() != 0:
        return f"running the dialog as {MATE_USER} needs root"
    path = os.path.realpath(os.environ["DRELLION_BINARY"])
    while path != "/":
        if not os.stat(path).st_mode & 0o001:
            return f"{MATE_USER} cannot reach {path}"
        path = os.path.dirname(path)
    return None


def program_of(pid):
    """The name the kernel gives process `pid` (at most 15 characters), or "" when it is gone."""
    try:
        with open(f"/proc/{pid}/comm") as file:
            return file.read().strip()
    except OSError:
        return ""


def set_string(client, window, name, value):
    """Sets a STRING property of `window` through the client's connection."""
    ctypes = client.ctypes
    xlib = client.xlib
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_char_p, ctypes.c_int]
    data = value.encode()
    xlib.XChangeProperty(client.handle, window, client.atom(name), 31, 8, 0, data, len(data))  # XA_STRING, Replace
    xlib.XSync(client.handle, 0)


if __name__ == "__main__":
    unittest.main()

