"""--idle MINUTES on X11: the show starts after the idle time on Xvfb, input ends it, the next
idle period starts it again; no show while the focused window is full screen or while a player
holds an inhibitor on the session bus (org.freedesktop.ScreenSaver, owned by the idle process),
and one after UnInhibit or once that player left the bus; a second idle process says so and ends."""
import ctypes
import os
import signal
import subprocess
import time

from harness import SaverTestCase, SessionBus, VirtualDisplay, XClient, moving_picture, wait_for

SETTINGS_FILE = "Hollowvane-2007.set"
IDLE_ARG = "0.05"  # 3 s
PERIOD = 3
# The player is written with Debian's python3-dbus, which only the system's Python has.
DEBIAN_PYTHON = "/usr/bin/python3"

INHIBITOR = r'''
import sys, time, dbus
bus = dbus.SessionBus()
saver = dbus.Interface(bus.get_object("org.freedesktop.ScreenSaver", sys.argv[1]), "org.freedesktop.ScreenSaver")
cookie = saver.Inhibit("film player", "playing a film")
print(int(cookie), flush=True)
for line in sys.stdin:
    if line.strip() == "uninhibit":
        saver.UnInhibit(cookie)
        print("done", flush=True)
    elif line.strip() == "active":
        print(bool(saver.GetActive()), flush=True)
time.sleep(3600)
'''


class IdleTestCase(SaverTestCase):
    def write_settings(self, body=""):
        os.makedirs(self.data_dir, exist_ok=True)
        with open(os.path.join(self.data_dir, SETTINGS_FILE), "wb") as file:
            file.write(("[Adjustment_Form_Section]\r\nCheckBox_Music    .Checked=0\r\n" + body).encode())

    def showing(self):
        """True while a show's run folder exists."""
        return any(name.startswith("run-") for name in self.data_files())

    def wait_for_tunnel(self, display, name):
        """True once a show runs and the screen shows the moving tunnel."""
        if not wait_for(self.showing, 40, step=0.2):
            return False
        return bool(wait_for(lambda: moving_picture(lambda shot: display.screenshot(
            os.path.join(self.shots, f"{self._testMethodName}-{name}-{shot}.png"))), 40, step=0.2))

    def end_key(self, display):
        """A key press ends the show and it leaves only the user's settings."""
        display.xdotool("key", "a")
        self.assertTrue(wait_for(lambda: self.data_files() == [SETTINGS_FILE], 10), self.data_files())

    def no_show_for(self, seconds):
        """True when no show started for `seconds`."""
        return not wait_for(self.showing, seconds, step=0.2)

    def stop_idle(self, process):
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=15), 0, process.stderr.read())
        self.assertEqual(self.data_files(), [SETTINGS_FILE], "nothing left by the shows")


class IdleOnX11(IdleTestCase):
    def test_a_show_after_each_idle_period_ended_by_a_key(self):
        self.write_settings()
        with VirtualDisplay(800, 600) as display:
            process = self.start(display, "--idle", IDLE_ARG, extra_env={"DBUS_SESSION_BUS_ADDRESS": "disabled:"})
            self.assertTrue(self.no_show_for(PERIOD - 1.5), "no show before the idle time")
            for period in ("first", "second"):
                self.assertTrue(self.wait_for_tunnel(display, period), f"the show after the {period} idle time")
                self.end_key(display)
                self.assertIsNone(process.poll(), "the idle mode goes on")
            self.stop_idle(process)

    def test_a_second_idle_process_on_the_display_says_so_and_ends(self):
        self.write_settings()
        with VirtualDisplay(800, 600) as display:
            first = self.start(display, "--idle", "5")
            time.sleep(1)
            second = self.start(display, "--idle", "5")
            self.assertEqual(second.wait(timeout=10), 0)
            self.assertEqual(second.stderr.read().splitlines(),
                             ["drellion: --idle already runs for this display: this one ends"])
            self.assertIsNone(first.poll())
            self.stop_idle(first)

    def test_no_show_while_the_focused_window_is_full_screen_unless_the_user_file_allows_it(self):
        for allowed in (False, True):
            with self.subTest(allowed=allowed), VirtualDisplay(800, 600) as display:
                self.write_settings("" if not allowed else "IdleSkipsFullScreen=0\r\n")
                client = XClient(display)
                film = client.make_window(800, 600)
                set_atoms(client, film, "_NET_WM_STATE", ["_NET_WM_STATE_FULLSCREEN"])
                set_window(client, client.xlib.XDefaultRootWindow(client.handle), "_NET_ACTIVE_WINDOW", film)
                process = self.start(display, "--idle", IDLE_ARG, extra_env={"DBUS_SESSION_BUS_ADDRESS": "disabled:"})
                if allowed:
                    self.assertTrue(self.wait_for_tunnel(display, "allowed"), "the user file lets it start")
                    self.end_key(display)
                else:
                    self.assertTrue(self.no_show_for(PERIOD + 4), "no show over the full-screen film")
                    set_atoms(client, film, "_NET_WM_STATE", [])
                    self.assertTrue(self.wait_for_tunnel(display, "after-film"), "a show once the film left full screen")
                    self.end_key(display)
                self.stop_idle(process)
                client.close()  # before its server ends: Xlib ends a process whose server is gone


class IdleInhibitors(IdleTestCase):
    def inhibitor(self, bus, path="/org/freedesktop/ScreenSaver"):
        """A player holding an inhibitor; its cookie is read."""
        player = subprocess.Popen([DEBIAN_PYTHON, "-c", INHIBITOR, path], env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.address),
                                  stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(lambda: (player.kill(), player.wait(), player.stdin.close(), player.stdout.close(), player.stderr.close()))
        cookie = player.stdout.readline().strip()
        self.assertTrue(cookie.isdigit() and int(cookie) > 0, player.stderr.read() if not cookie else cookie)
        return player

    def start_with_bus(self, display, bus):
        process = self.start(display, "--idle", IDLE_ARG, extra_env={"DBUS_SESSION_BUS_ADDRESS": bus.address})
        owner = wait_for(lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
             "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.ScreenSaver"],
            env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=bus.address), capture_output=True, text=True).stdout.find("true") >= 0, 10)
        self.assertTrue(owner, "the idle process owns org.freedesktop.ScreenSaver")
        return process

    def test_an_inhibitor_keeps_the_show_away_until_uninhibit(self):
        self.write_settings()
        with SessionBus() as bus, VirtualDisplay(800, 600) as display:
            process = self.start_with_bus(display, bus)
            player = self.inhibitor(bus)
            self.assertTrue(self.no_show_for(PERIOD + 4), "no show while the film plays")
            player.stdin.write("uninhibit\n")
            player.stdin.flush()
            self.assertEqual(player.stdout.readline().strip(), "done")
            self.assertTrue(self.wait_for_tunnel(display, "after-uninhibit"), "a show once the film ended")
            player.stdin.write("active\n")
            player.stdin.flush()
            self.assertEqual(player.stdout.readline().strip(), "True", "GetActive says a show runs")
            self.end_key(display)
            self.stop_idle(process)

    def test_a_player_that_leaves_the_bus_takes_its_inhibitor_along(self):
        self.write_settings()
        with SessionBus() as bus, VirtualDisplay(800, 600) as display:
            process = self.start_with_bus(display, bus)
            player = self.inhibitor(bus, "/ScreenSaver")
            self.assertTrue(self.no_show_for(PERIOD + 4), "no show while the film plays")
            player.kill()
            player.wait()
            self.assertTrue(self.wait_for_tunnel(display, "after-leaving"), "a show once the player left")
            self.end_key(display)
            self.stop_idle(process)


def set_atoms(client, window, name, values):
    """Sets an ATOM[] property of `window` through the client's connection."""
    atoms = (ctypes.c_ulong * max(len(values), 1))(*[client.atom(v) for v in values])
    change_property(client, window, name, 4, atoms, len(values))  # XA_ATOM


def set_window(client, window, name, value):
    """Sets a WINDOW property of `window` to one window."""
    change_property(client, window, name, 33, (ctypes.c_ulong * 1)(value), 1)  # XA_WINDOW


def change_property(client, window, name, kind, data, count):
    xlib = client.xlib
    xlib.XChangeProperty.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_int,
                                     ctypes.c_int, ctypes.c_void_p, ctypes.c_int]
    xlib.XChangeProperty(client.handle, window, client.atom(name), kind, 32, 0, data, count)  # PropModeReplace
    xlib.XSync(client.handle, 0)
