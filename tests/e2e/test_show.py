"""The full-screen show on a virtual display: loader, tunnel, overlays, exit rules, clean-up,
the screen lockers' window modes and the failures that stop it."""
import os
import shutil
import signal
import stat
import subprocess
import tempfile
import time
import unittest

from harness import (BINARY, SaverTestCase, VirtualDisplay, XClient, moving_picture, picture_stats,
                     run_folder_name, seconds_until_end, wait_for)

WIDTH, HEIGHT = 1280, 1024
SETTINGS_FILE = "Hollowvane-2007.set"


def crop_rgb(path, box):
    """The raw RGB bytes of a box given as fractions (x0, y0, x1, y1) of the picture."""
    x0, y0, x1, y1 = box
    crop = f"{int((x1 - x0) * WIDTH)}x{int((y1 - y0) * HEIGHT)}+{int(x0 * WIDTH)}+{int(y0 * HEIGHT)}"
    return subprocess.run(["convert", path, "-crop", crop, "+repage", "-depth", "8", "rgb:-"],
                          capture_output=True, check=True).stdout


def static_white(first, second, box):
    """Pixels that are pure white in both screenshots: overlay text stands still while the
    tunnel behind it moves."""
    a, b = crop_rgb(first, box), crop_rgb(second, box)
    white = b"\xff\xff\xff"
    return sum(1 for i in range(0, min(len(a), len(b)), 3) if a[i:i + 3] == white and b[i:i + 3] == white)


def bus_helpers(display):
    """The ids of the session-bus processes (dbus-launch, dbus-daemon) started for X display
    `display`."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                program = os.path.basename(cmdline.read().split(b"\0")[0])
            with open(f"/proc/{pid}/environ", "rb") as environ:
                variables = environ.read().split(b"\0")
        except OSError:
            continue
        if program in (b"dbus-launch", b"dbus-daemon") and f"DISPLAY={display}".encode() in variables:
            found.append(int(pid))
    return found


CLOCK_BOX = (0.70, 0.95, 0.99, 0.99)  # bottom right
FPS_BOX = (0.0, 0.01, 0.15, 0.05)     # top left
# A show whose window went away while it loaded is gone this soon after (the bound of a
# locker's deactivation, tests/e2e/test_screen_saver_daemon.py).
LOADING_END_BOUND_S = 1.5


class ShowTest(SaverTestCase):
    def write_settings(self, body):
        os.makedirs(self.data_dir, exist_ok=True)
        with open(os.path.join(self.data_dir, SETTINGS_FILE), "wb") as file:
            file.write(("[Adjustment_Form_Section]\r\n" + body).encode())

    def shot(self, display, name):
        return display.screenshot(os.path.join(self.shots, f"{self._testMethodName}-{name}.png"))

    def wait_for_tunnel(self, display, process, name):
        """Waits until the screen shows the moving tunnel; returns a screenshot of it."""
        def moving():
            if process.poll() is not None:
                return None
            return moving_picture(lambda shot: self.shot(display, f"{name}-{shot}"))
        return wait_for(moving, 20, step=0.2)

    def end_and_check(self, process, timeout=3, kept=()):
        """Waits for a clean end; only the user's settings and `kept` stay in the data folder."""
        code = process.wait(timeout=timeout)
        self.assertEqual(code, 0, process.stderr.read())
        self.assertEqual([name for name in self.data_files() if name != SETTINGS_FILE], list(kept),
                         "track.mus, settings.txt and text.txt are gone, with the run's folder")

    def test_loader_then_tunnel_with_clock_and_fps_and_a_key_ends_it(self):
        self.write_settings("CheckBox_FPS      .Checked=1\r\n")
        with VirtualDisplay(WIDTH, HEIGHT) as display:
            process = self.start(display, "/s")
            loader = wait_for(lambda: os.path.exists(os.path.join(self.run_dir(process.pid), "text.txt")) and
                              self.shot(display, "loader"), 10, step=0.05)
            self.assertTrue(loader)
            self.assertTrue(self.wait_for_tunnel(display, process, "tunnel"), "a moving textured tunnel")
            time.sleep(4)  # the overlays jump into place some 2.7 s into the show
            first = self.shot(display, "overlays-a")
            time.sleep(0.4)
            second = self.shot(display, "overlays-b")
            self.assertGreater(static_white(first, second, CLOCK_BOX), 200, "the clock shows in the bottom right")
            self.assertGreater(static_white(first, second, FPS_BOX), 30, "the FPS counter shows in the top left")
            self.assertEqual(self.data_files(), [SETTINGS_FILE, run_folder_name(process.pid)])
            self.assertEqual(self.run_files(process.pid), ["settings.txt", "text.txt", "track.mus"])
            self.assertEqual(stat.S_IMODE(os.lstat(self.run_dir(process.pid)).st_mode), 0o700,
                             "the run's folder is a private folder, not a link")
            ended = time.monotonic()
            display.xdotool("key", "a")
            self.end_and_check(process, timeout=1.5)
            self.assertLess(time.monotonic() - ended, 1.5)

    def test_no_overlays_when_the_settings_turn_them_off(self):
        self.write_settings("CheckBox_ShowTime .Checked=0\r\nCheckBox_FPS      .Checked=0\r\n")
        with VirtualDisplay(WIDTH, HEIGHT) as display:
            process = self.start(display, "/s")
            self.assertTrue(self.wait_for_tunnel(display, process, "tunnel"))
            time.sleep(4)
            first = self.shot(display, "bare-a")
            time.sleep(0.4)
            second = self.shot(display, "bare-b")
            self.assertLess(static_white(first, second, CLOCK_BOX), 30)
            self.assertLess(static_white(first, second, FPS_BOX), 10)
            display.xdotool("key", "Escape")
            self.end_and_check(process)

    def test_a_click_ends_the_show_and_mouse_moves_do_not_by_default(self):
        with VirtualDisplay(WIDTH, HEIGHT) as display:
            process = self.start(display, "/s")
            self.assertTrue(self.wait_for_tunnel(display, process, "tunnel"))
            for x in range(100, 800, 50):
                display.xdotool("mousemove", str(x), str(x // 2))
            time.sleep(0.5)
            self.assertIsNone(process.poll(), "moving the mouse does not end the show")
            display.xdotool("click", "1")
            self.end_and_check(process)

    def test_other_clients_coming_and_going_do_not_end_the_show(self):
        with VirtualDisplay(WIDTH, HEIGHT) as display:
            process = self.start(display, "/s")
            self.assertTrue(self.wait_for_tunnel(display, process, "tunnel"))
            clients = [["xdpyinfo"], ["xprop", "-root"], ["xwininfo", "-root", "-tree"],
                       ["xdotool", "getmouselocation"], ["xwininfo", "-root", "-stats"]]
            for _ in range(3):
                for client in clients:
                    subprocess.run(client, env=display.env(), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   timeout=30)
            time.sleep(0.5)
            self.assertIsNone(process.poll(), "only input ends the show")
            display.xdotool("key", "Escape")
            self.end_and_check(process)

    def test_stop_signals_end_the_show_cleanly(self):
        for stop in (signal.SIGTERM, signal.SIGQUIT):
            with self.subTest(signal=stop.name), VirtualDisplay(WIDTH, HEIGHT) as display:
                process = self.start(display, "/s")
                self.assertTrue(self.wait_for_tunnel(display, process, "tunnel"))
                process.send_signal(stop)
                self.end_and_check(process)

    @unittest.skipUnless(shutil.which("dbus-launch"), "needs dbus-launch, which autolaunches a session bus")
    def test_a_show_without_a_session_bus_leaves_no_bus_running(self):
        """No dbus-launch or dbus-daemon of the show's display outlives it."""
        with VirtualDisplay(WIDTH, HEIGHT) as display:
            runtime = tempfile.mkdtemp(prefix="drellion-runtime-")  # no bus in it
            self.addCleanup(shutil.rmtree, runtime, True)
            env = display.env({"XDG_CONFIG_HOME": self.home, "SDL_AUDIODRIVER": "dummy", "XDG_RUNTIME_DIR": runtime})
            env.pop("DBUS_SESSION_BUS_ADDRESS", None)
            process = subprocess.Popen([BINARY, "/s"], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                       text=True)
            self.addCleanup(self.stop, process)
            self.addCleanup(lambda: [os.kill(pid, signal.SIGKILL) for pid in bus_helpers(display.display)])
            self.assertTrue(self.wait_for_tunnel(display, process, "tunnel"))
            process.send_signal(signal.SIGTERM)
            self.end_and_check(process)
            time.sleep(1)
            self.assertEqual(bus_helpers(display.display), [])

    def test_window_id_draws_into_the_given_window_and_follows_it(self):
        with VirtualDisplay(WIDTH, HEIGHT) as display:
            client = XClient(display)
            window = client.make_window(640, 400, 100, 100)
            process = self.start(display, "--window-id", str(window))
            path = os.path.join(self.shots, "window-id.png")
            drawn = wait_for(lambda: picture_stats(display.screenshot(path, hex(window)))[1] > 0.05, 20, step=0.3)
            self.assertTrue(drawn, "the tunnel shows in the window")
            self.assertEqual(subprocess.run(["identify", "-format", "%wx%h", path], capture_output=True,
                                            text=True).stdout, "640x400")
            display.xdotool("key", "a")  # input belongs to the window's owner, not the saver
            time.sleep(0.5)
            self.assertIsNone(process.poll())
            client.destroy(window)
            self.end_and_check(process, timeout=5)
            client.close()

    def test_a_window_that_goes_away_while_the_show_loads_ends_it_before_the_music(self):
        """A settings app's preview window goes with the app, often while the hack still loads:
        the hack ends there, quietly, instead of loading on and starting the music for nobody."""
        runtime = os.path.join(self.home, "runtime")
        os.mkdir(runtime, 0o700)
        with VirtualDisplay(640, 480) as display:
            client = XClient(display)
            window = client.make_window(320, 200)
            process = self.start(display, "--root", "--window-id", hex(window), extra_env={"XDG_RUNTIME_DIR": runtime})
            # The track is written just after the loading screen goes up, before the pictures.
            track = os.path.join(self.run_dir(process.pid), "track.mus")
            self.assertTrue(wait_for(lambda: os.path.exists(track), 20, step=0.002), "the loading begins")
            client.destroy(window)
            gone = time.monotonic()
            self.end_and_check(process, timeout=10)
            self.assertLess(time.monotonic() - gone, LOADING_END_BOUND_S)
            self.assertEqual(process.stderr.read(), "", "the window going away is no error")
            # A show that gets to its music claims the desk's music in the runtime folder first.
            self.assertEqual(os.listdir(runtime), [], "the show ended before its music")
            client.close()

    def test_a_gone_runs_folder_is_removed_by_the_next_run_and_a_live_ones_stays(self):
        gone = subprocess.Popen(["true"])
        gone.wait()  # its id is free now: a run killed with SIGKILL looks like this
        live = subprocess.Popen(["sleep", "60"])
        self.addCleanup(live.wait)
        self.addCleanup(live.kill)
        # An id 2^32 above the live one's names no process: cut to 32 bits it would name the live one.
        wide = live.pid + (1 << 32)
        for pid, name in ((gone.pid, "gone"), (live.pid, "live"), (wide, "wide")):
            os.makedirs(self.run_dir(pid))
            for file in ("settings.txt", "text.txt", "track.mus"):
                with open(os.path.join(self.run_dir(pid), file), "w") as out:
                    out.write(name)
        with VirtualDisplay(WIDTH, HEIGHT) as display:
            process = self.start(display, "/s")
            self.assertTrue(wait_for(lambda: self.run_files(process.pid) == ["settings.txt", "text.txt", "track.mus"],
                                     20))
            self.assertIsNone(self.run_files(gone.pid), "the gone run's folder is removed")
            self.assertIsNone(self.run_files(wide), "so is the one of an id no process can have")
            self.assertEqual(self.run_files(live.pid), ["settings.txt", "text.txt", "track.mus"])
            self.assertTrue(self.wait_for_tunnel(display, process, "tunnel"))
            display.xdotool("key", "Escape")
            self.end_and_check(process, kept=[run_folder_name(live.pid)])
        with open(os.path.join(self.run_dir(live.pid), "track.mus")) as file:
            self.assertEqual(file.read(), "live", "a live run's files are untouched")

    def test_sigterm_and_a_key_end_the_show_in_every_phase(self):
        """A stop signal right after the start, during the driver's load, while the first pictures
        go up and while the tunnel is drawn, and a key on the loading screen and on the tunnel:
        each ends the show with status 0 and leaves no file (the seconds are printed)."""
        def loading(process):
            return os.path.exists(os.path.join(self.run_dir(process.pid), "track.mus"))

        def started(process):
            """True once the saver's own code runs: it catches SIGTERM (before that, while the
            libraries load, the signal's default action ends a process that has made nothing)."""
            with open(f"/proc/{process.pid}/status") as status:
                caught = next(line for line in status if line.startswith("SigCgt:")).split()[1]
            return int(caught, 16) & (1 << (signal.SIGTERM - 1)) != 0

        phases = (("signal at the start", started, 0.0, lambda process, display: process.send_signal(signal.SIGTERM)),
                  ("signal in the driver's load", started, 0.05,
                   lambda process, display: process.send_signal(signal.SIGTERM)),
                  ("signal during the upload", loading, 0.0, lambda process, display: process.send_signal(signal.SIGTERM)),
                  ("signal while drawing", "tunnel", 0.0, lambda process, display: process.send_signal(signal.SIGTERM)),
                  ("key on the loading screen", loading, 0.0, lambda process, display: display.xdotool("key", "a")),
                  ("key while drawing", "tunnel", 0.0, lambda process, display: display.xdotool("key", "a")))
        for name, ready, delay, end in phases:
            with self.subTest(name), VirtualDisplay(WIDTH, HEIGHT) as display:
                process = self.start(display, "/s")
                if ready == "tunnel":
                    self.assertTrue(self.wait_for_tunnel(display, process, "phases"))
                elif ready:
                    self.assertTrue(wait_for(lambda: ready(process), 20, step=0.005))
                time.sleep(delay)
                seconds = seconds_until_end(process.pid, lambda: end(process, display), 10)
                self.assertIsNotNone(seconds, "the show ended")
                print(f"\n{name}: ended after {seconds:.3f} s", end="")
                self.end_and_check(process)

    def test_a_live_run_in_another_pid_namespace_keeps_its_folder(self):
        """A show in a container has a process id that means nothing outside it: a start there
        must not take its folder for a gone run's."""
        if shutil.which("unshare") is None:
            self.skipTest("unshare is missing")
        # An id no process has out here, for the show inside.
        inner = next(pid for pid in range(54000, 60000) if not os.path.exists(f"/proc/{pid}"))
        with VirtualDisplay(640, 480) as inside_display, VirtualDisplay(640, 480) as outside_display:
            env = inside_display.env({"XDG_CONFIG_HOME": self.home, "SDL_AUDIODRIVER": "dummy"})
            script = f'echo {inner - 1} > /proc/sys/kernel/ns_last_pid && "$0" /s'
            contained = subprocess.Popen(["unshare", "--pid", "--fork", "--mount-proc", "--kill-child", "sh", "-c",
                                          script, BINARY], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                         text=True)
            self.addCleanup(self.stop, contained)
            if not wait_for(lambda: self.run_files(inner) == ["settings.txt", "text.txt", "track.mus"], 20):
                if contained.poll() is not None:
                    self.skipTest(f"no pid namespace here: {contained.stderr.read().strip()}")
                self.fail("the show in its own pid namespace made no folder under its id there")
            self.assertFalse(os.path.exists(f"/proc/{inner}"), "the contained show's id names no process out here")
            outside = self.start(outside_display, "/s")
            self.assertTrue(self.wait_for_tunnel(outside_display, outside, "outside"))
            self.assertEqual(self.run_files(inner), ["settings.txt", "text.txt", "track.mus"],
                             "the live contained run keeps its folder")
            outside_display.xdotool("key", "Escape")
            self.assertEqual(outside.wait(timeout=5), 0, outside.stderr.read())
            inside_display.xdotool("key", "Escape")
            self.assertEqual(contained.wait(timeout=10), 0, contained.stderr.read())
        self.assertEqual(self.data_files(), [], "each run removed its own folder")

    def test_two_shows_at_once_keep_their_own_files(self):
        """Two shows on two screens with one data folder: each one's end leaves the other's files."""
        def files(process):
            return self.run_files(process.pid)

        def track(process):
            with open(os.path.join(self.run_dir(process.pid), "track.mus"), "rb") as file:
                return file.read()

        all_three = ["settings.txt", "text.txt", "track.mus"]
        with VirtualDisplay(640, 480) as first_display, VirtualDisplay(640, 480) as second_display:
            first = self.start(first_display, "/s")
            self.assertTrue(self.wait_for_tunnel(first_display, first, "first"))
            first_track = track(first)
            second = self.start(second_display, "/s")
            self.assertTrue(self.wait_for_tunnel(second_display, second, "second"))
            self.assertEqual(files(first), all_three)
            self.assertEqual(files(second), all_three)
            self.assertEqual(track(first), first_track, "the second show's start rewrote nothing of the first's")
            second_track = track(second)

            second_display.xdotool("key", "Escape")
            self.assertEqual(second.wait(timeout=5), 0, second.stderr.read())
            self.assertIsNone(self.run_files(second.pid))
            self.assertEqual(files(first), all_three, "the second show's end removed none of the first's files")
            self.assertEqual(track(first), first_track)

            # And the other way round: a show that started later outlives the first.
            third = self.start(second_display, "/s")
            self.assertTrue(self.wait_for_tunnel(second_display, third, "third"))
            first_display.xdotool("key", "Escape")
            self.assertEqual(first.wait(timeout=5), 0, first.stderr.read())
            self.assertEqual(files(third), all_three, "the first show's end removed none of the third's files")
            self.assertEqual(track(third), second_track)
            self.assertIsNone(third.poll(), "the third show runs on")
            second_display.xdotool("key", "Escape")
            self.end_and_check(third, timeout=5)

    def test_u_mode_tells_the_host_when_the_show_ends(self):
        with VirtualDisplay(WIDTH, HEIGHT) as display:
            client = XClient(display)
            host = client.make_window(100, 100)
            process = self.start(display, "/u", str(host))
            self.assertTrue(self.wait_for_tunnel(display, process, "tunnel"))
            display.xdotool("key", "Escape")
            self.end_and_check(process)
            messages = client.client_messages()
            self.assertIn((client.atom("DRELLION_SHOW_ENDED"), 984), messages)
            client.close()


class FailureTest(SaverTestCase):
    def test_no_display_is_a_clear_error_and_leaves_nothing(self):
        env = dict(os.environ, XDG_CONFIG_HOME=self.home)
        env.pop("DISPLAY", None)
        result = subprocess.run([os.environ["DRELLION_BINARY"], "/s"], env=env, capture_output=True, text=True,
                                timeout=30)
        self.assertEqual(result.returncode, 1)
        self.assertIn("X display", result.stderr)
        self.assertEqual(len(result.stderr.strip().splitlines()), 1)
        self.assertEqual(self.data_files(), [])

    def test_an_unwritable_data_folder_is_named(self):
        blocker = os.path.join(self.home, "file")
        with open(blocker, "w"):
            pass
        env = dict(os.environ, XDG_CONFIG_HOME=blocker)
        result = subprocess.run([os.environ["DRELLION_BINARY"], "/s"], env=env, capture_output=True, text=True,
                                timeout=30)
        self.assertEqual(result.returncode, 1)
        self.assertIn(os.path.join(blocker, "drellion"), result.stderr)

    def test_a_window_that_does_not_exist(self):
        """Also an id beyond the protocol's 29 bits: the root's plus 2^32 must not reach the root."""
        with VirtualDisplay(640, 480) as display:
            client = XClient(display)
            root = client.xlib.XDefaultRootWindow(client.handle)
            client.close()
            for window in ("0x7fffff0", hex(root + (1 << 32))):
                with self.subTest(window=window):
                    process = self.start(display, "--window-id", window)
                    self.assertEqual(process.wait(timeout=30), 1)
                    lines = process.stderr.read().splitlines()
                    self.assertEqual(len(lines), 1, lines)
                    self.assertIn("does not exist", lines[0])
                    self.assertEqual(self.data_files(), [])

    def test_password_mode_ends_at_once_and_keeps_the_text_files(self):
        with VirtualDisplay(640, 480) as display:
            process = self.start(display, "/a", "0")
            self.assertEqual(process.wait(timeout=30), 0)
            self.assertEqual(self.data_files(), ["settings.txt", "text.txt"])


if __name__ == "__main__":
    unittest.main()
