"""The full-screen show on Wayland compositors: on Weston's headless backend it covers the
output and moves, stop signals end it cleanly, and the gamma setting and --idle, which Weston
cannot serve, say so in one line; on Weston's X11 backend clicks, the wheel and moves end it by the
rules; on a headless sway a key ends it, the monitor rule gives each output its window, and
the second output is black while the show's thread is held in the GL driver's load or the
first upload, and --idle starts the show after idle time and again after the next, but not while
a client holds an idle inhibitor on a visible window."""
import os
import signal
import subprocess
import time

from harness import SaverTestCase, moving_picture, picture_difference, picture_stats, wait_for
from show_phases import HOLD_LIBRARY, PhaseHold
from wayland_compositors import Sway, Weston, WestonOnX

WIDTH, HEIGHT = 1280, 1024
SETTINGS_FILE = "Hollowvane-2007.set"
# A Wayland client holding an idle inhibitor on a visible window (fixtures/idle_inhibitor.cpp).
INHIBITOR = os.environ.get("DRELLION_IDLE_INHIBITOR", "")
GAMMA_IGNORED = "the gamma setting is ignored"


def crop(path, box, name):
    """A part of a picture given in pixels (x, y, width, height), as a PNG beside it."""
    x, y, width, height = box
    out = f"{path[:-4]}-{name}.png"
    subprocess.run(["convert", path, "-crop", f"{width}x{height}+{x}+{y}", "+repage", out], check=True)
    return out


class WaylandShowTestCase(SaverTestCase):
    def write_settings(self, body):
        os.makedirs(self.data_dir, exist_ok=True)
        with open(os.path.join(self.data_dir, SETTINGS_FILE), "wb") as file:
            file.write(("[Adjustment_Form_Section]\r\n" + body).encode())

    def wait_for_tunnel(self, compositor, process, name):
        """Waits until the compositor shows the moving tunnel; returns a screenshot of it."""
        def moving():
            if process.poll() is not None:
                return None
            return moving_picture(lambda shot: compositor.screenshot(
                os.path.join(self.shots, f"{self._testMethodName}-{name}-{shot}.png")))
        return wait_for(moving, 40, step=0.2)

    def moves(self, compositor, reference, box, name):
        """True once the part `box` of the screen differs from the same part of `reference`:
        a shot right after another may catch the same frame."""
        before = crop(reference, box, f"{name}-before")

        def changed():
            now = compositor.screenshot(os.path.join(self.shots, f"{self._testMethodName}-{name}-now.png"))
            return picture_difference(before, crop(now, box, name)) > 0.01
        return wait_for(changed, 10, step=0.2)

    def end_and_check(self, process, timeout=5):
        """Waits for a clean end: exit 0, and only the user's settings left in the data folder.
        Returns what the show wrote on stderr."""
        code = process.wait(timeout=timeout)
        errors = process.stderr.read()
        self.assertEqual(code, 0, errors)
        self.assertEqual([name for name in self.data_files() if name != SETTINGS_FILE], [],
                         "the run's folder and its files are gone")
        return errors


class WestonShowTest(WaylandShowTestCase):
    def test_the_show_covers_the_output_moves_and_ends_cleanly_on_stop_signals(self):
        self.write_settings("TrackBar_Gamma    .Position=50\r\nCheckBox_Music    .Checked=0\r\n")
        with Weston(WIDTH, HEIGHT) as weston:
            for stop in (signal.SIGTERM, signal.SIGINT):
                with self.subTest(signal=stop.name):
                    self.run_until_signal(weston, stop)

    def run_until_signal(self, weston, stop):
        """One show on `weston` from its first frames to `stop`."""
        process = self.start(weston, "/s")
        shot = self.wait_for_tunnel(weston, process, stop.name)
        self.assertTrue(shot, "a moving tunnel")
        # Full screen: every quarter of the output moves, none shows the desktop.
        for x in (0, WIDTH // 2):
            for y in (0, HEIGHT // 2):
                self.assertTrue(self.moves(weston, shot, (x, y, WIDTH // 2, HEIGHT // 2), f"{x}-{y}"),
                                f"the quarter at {x},{y} moves")
        self.assertEqual(self.run_files(process.pid), ["settings.txt", "text.txt", "track.mus"])
        process.send_signal(stop)
        errors = self.end_and_check(process)
        self.assertEqual(errors.count(GAMMA_IGNORED), 1,
                         "Weston has no gamma control: one line says the setting is ignored")
        self.assertTrue(weston.alive())

    def test_idle_mode_needs_an_idle_protocol_which_weston_lacks(self):
        with Weston(WIDTH, HEIGHT) as weston:
            process = self.start(weston, "--idle", "5")
            self.assertEqual(process.wait(timeout=30), 1)
            self.assertEqual(process.stderr.read().strip().splitlines(),
                             ["drellion: --idle needs a Wayland compositor that offers ext-idle-notify-v1 or "
                              "org_kde_kwin_idle"])
            self.assertEqual(self.data_files(), [], "nothing made")

    def test_x11_option_takes_the_x11_shell_even_on_a_wayland_desktop(self):
        with Weston(WIDTH, HEIGHT) as weston:
            process = self.start(weston, "--x11", "/s")
            code = process.wait(timeout=30)
            self.assertEqual(code, 1)
            self.assertIn("cannot open the X display", process.stderr.read())


class WestonPointerTest(WaylandShowTestCase):
    """The pointer's part of the exit rules, on Weston's X11 backend (xdotool on the X server
    under it)."""

    def test_clicks_and_the_wheel_end_the_show_and_moves_only_when_the_setting_says_so(self):
        cases = (("a click", "CheckBox_Mouse    .Checked=0", ("click", "1")),
                 ("a wheel turn", "CheckBox_Mouse    .Checked=0", ("click", "5")),
                 ("40 moves", "CheckBox_Mouse    .Checked=1", None))
        with WestonOnX(WIDTH, HEIGHT) as weston:
            for what, setting, action in cases:
                with self.subTest(what):
                    self.run_pointer_case(weston, what, setting, action)

    def run_pointer_case(self, weston, what, setting, action):
        """One show on `weston`: moves, then `action` (xdotool's arguments), or 40 more moves."""
        self.write_settings(f"CheckBox_Music    .Checked=0\r\n{setting}\r\n")
        process = self.start(weston, "/s")
        self.assertTrue(self.wait_for_tunnel(weston, process, what.replace(" ", "-")), "a moving tunnel")
        for step in range(12):
            weston.xdotool("mousemove", str(100 + 40 * step), str(100 + 20 * step))
        if action:
            self.assertIsNone(process.poll(), "moves do not end the show by default")
            weston.xdotool(*action)
        else:
            for step in range(40):
                weston.xdotool("mousemove", str(700 - 10 * step), str(600 - 5 * step))
        errors = self.end_and_check(process, timeout=5)
        self.assertNotIn(GAMMA_IGNORED, errors, "a show at the default gamma says nothing of gamma")


class SwayShowTest(WaylandShowTestCase):
    def test_a_key_ends_the_show_and_headless_outputs_refuse_gamma_control(self):
        self.write_settings("TrackBar_Gamma    .Position=50\r\nCheckBox_Music    .Checked=0\r\n")
        with Sway(WIDTH, HEIGHT) as sway:
            sway.plug_keyboard()
            process = self.start(sway, "/s")
            self.assertTrue(self.wait_for_tunnel(sway, process, "tunnel"), "a moving tunnel")
            ended = time.monotonic()
            sway.type_key("a")
            errors = self.end_and_check(process, timeout=5)
            self.assertLess(time.monotonic() - ended, 5)
            # sway offers wlr-gamma-control, but an output without ramps (headless) fails each control.
            self.assertEqual(errors.count(GAMMA_IGNORED), 1, errors)

    def test_the_tunnel_on_the_primary_output_and_black_on_the_other_or_on_both(self):
        for mode, right_moves in (("primary", False), ("all", True)):
            with self.subTest(monitors=mode), Sway(WIDTH // 2, HEIGHT // 2, outputs=2) as sway:
                self.write_settings(f"CheckBox_Music    .Checked=0\r\nMonitors={mode}\r\n")
                process = self.start(sway, "/s")
                shot = self.wait_for_tunnel(sway, process, mode)
                self.assertTrue(shot, "a moving tunnel")
                left = (0, 0, WIDTH // 2, HEIGHT // 2)
                right = (WIDTH // 2, 0, WIDTH // 2, HEIGHT // 2)
                self.assertTrue(self.moves(sway, shot, left, f"{mode}-left"), "the tunnel on the first output")
                if right_moves:
                    self.assertTrue(self.moves(sway, shot, right, f"{mode}-right"), "a tunnel on the second output too")
                else:
                    # Black in every shot while the tunnel runs, not the compositor's grey
                    # background showing through now and then.
                    for shot_number in range(5):
                        later = sway.screenshot(
                            os.path.join(self.shots, f"{self._testMethodName}-{mode}-later-{shot_number}.png"))
                        self.assertLess(picture_stats(crop(later, right, f"right-{shot_number}"))[0], 0.01,
                                        f"the second output is black (shot {shot_number})")
                        time.sleep(0.3)
                process.send_signal(signal.SIGTERM)
                self.end_and_check(process)

    def test_the_second_output_is_black_while_the_show_is_held_in_its_driver_load_or_upload(self):
        """The black window goes up with the loading screen and either thread answers its
        configures: sway's grey background does not show on the second output while the show's
        thread is busy (here held as long as the test looks)."""
        if not HOLD_LIBRARY:
            self.skipTest("DRELLION_HOLD_PHASE is not set")
        self.write_settings("CheckBox_Music    .Checked=0\r\nMonitors=primary\r\n")
        left = (0, 0, WIDTH // 2, HEIGHT // 2)
        right = (WIDTH // 2, 0, WIDTH // 2, HEIGHT // 2)
        for phase in ("driver-load", "upload"):
            with self.subTest(phase=phase), Sway(WIDTH // 2, HEIGHT // 2, outputs=2) as sway:
                hold = PhaseHold(phase)
                self.addCleanup(hold.close)
                desk = sway.screenshot(os.path.join(self.shots, f"{self._testMethodName}-{phase}-desk.png"))
                grey = picture_stats(crop(desk, right, "right"))[0]
                process = self.start(sway, "/s", extra_env=hold.env())
                self.assertTrue(wait_for(hold.held, 60, step=0.01), f"the show reaches the {phase}")
                held_at = time.monotonic()
                shot = lambda name: crop(sway.screenshot(
                    os.path.join(self.shots, f"{self._testMethodName}-{phase}-{name}.png")), right, "right")
                taken = []  # when each screenshot began, after the hold began

                def black():
                    taken.append(time.monotonic() - held_at)
                    return picture_stats(shot("first"))[0] < 0.01
                self.assertTrue(wait_for(black, 10, step=0.05),
                                f"the second output turns black, not the desk's grey, in the {phase}")
                print(f"\nheld in the {phase}: the second output black in the screenshot begun "
                      f"{taken[-1]:.2f} s after the hold began ({len(taken)} taken; the desk's grey: {grey:.3f})",
                      end="", flush=True)
                for number in range(5):
                    self.assertLess(picture_stats(shot(f"held-{number}"))[0], 0.01,
                                    f"the second output stays black while held (shot {number})")
                    time.sleep(0.2)
                loader = picture_stats(crop(sway.screenshot(
                    os.path.join(self.shots, f"{self._testMethodName}-{phase}-left.png")), left, "left"))
                self.assertGreater(loader[1], 0.03, "the loading screen on the first output")
                hold.release()
                self.assertTrue(self.wait_for_tunnel(sway, process, phase), "the tunnel once released")
                process.send_signal(signal.SIGTERM)
                self.end_and_check(process)

    def test_idle_mode_starts_the_show_after_idle_time_ends_it_on_a_key_and_starts_it_again(self):
        self.write_settings("CheckBox_Music    .Checked=0\r\n")
        with Sway(WIDTH // 2, HEIGHT // 2) as sway:
            sway.plug_keyboard()
            process = self.start(sway, "--idle", "0.05")  # 3 s
            for period in ("first", "second"):
                self.assertTrue(self.wait_for_tunnel(sway, process, period), f"the show after the {period} idle time")
                sway.type_key("a")
                self.assertTrue(wait_for(lambda: self.data_files() == [SETTINGS_FILE], 10),
                                "the show ended on the key and took its files along")
                self.assertIsNone(process.poll(), "the idle mode goes on")
            process.send_signal(signal.SIGTERM)
            self.end_and_check(process, timeout=10)

    def test_idle_mode_starts_no_show_while_a_client_inhibits_idling_and_one_after_it_left(self):
        if not INHIBITOR:
            self.skipTest("DRELLION_IDLE_INHIBITOR is not set")
        self.write_settings("CheckBox_Music    .Checked=0\r\n")
        with Sway(WIDTH // 2, HEIGHT // 2) as sway:
            player = subprocess.Popen([INHIBITOR], env=sway.env(), stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                      text=True)
            self.addCleanup(lambda: (player.kill(), player.wait(), player.stdout.close(), player.stderr.close()))
            said = player.stdout.readline().strip()
            self.assertEqual(said, "inhibiting", said or player.stderr.read())
            process = self.start(sway, "--idle", "0.05")  # 3 s
            self.assertFalse(wait_for(lambda: self.data_files() != [SETTINGS_FILE], 10, step=0.2),
                             "no show for three idle times while the player's window inhibits idling")
            self.assertIsNone(process.poll(), "the idle mode waits on")
            player.terminate()
            player.wait(timeout=10)
            self.assertTrue(self.wait_for_tunnel(sway, process, "after-player"), "a show once the player left")
            process.send_signal(signal.SIGTERM)
            self.end_and_check(process, timeout=10)

    def test_idle_mode_ends_with_exit_code_one_and_a_line_when_the_compositor_goes_away(self):
        """So that a supervisor which restarts a failed service starts it again."""
        with Sway(WIDTH // 2, HEIGHT // 2) as sway:
            process = self.start(sway, "--idle", "5")
            time.sleep(2)  # waiting for the idle time
            self.assertIsNone(process.poll())
            sway.process.kill()
            sway.process.wait(timeout=10)
            self.assertEqual(process.wait(timeout=10), 1)
            lines = process.stderr.read().splitlines()
            self.assertEqual(len(lines), 1, lines)
            self.assertIn("was lost", lines[0])
