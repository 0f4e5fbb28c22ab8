"""The show under MATE's screen saver, with the package's entry and hack link laid over /usr: the
preferences list "Drellion", preview it and save it as the theme; the daemon runs it in its window
on activation and ends it on deactivation, leaving no file."""
import os
import sys
import time
import unittest

from harness import SaverTestCase, VirtualDisplay, find_window, moving_picture, seconds_until_end, wait_for
from mate_screen_saver import THEME, MateSession, missing

# The hack is gone this soon after the deactivation (it gets SIGTERM, as under XScreenSaver);
# the figures come from bench/run-screen-saver-end's XScreenSaver runs.
END_BOUND_S = 1.5
# No lock: a deactivation would otherwise ask for a password.
NO_LOCK = {"lock-enabled": "false"}


class MateScreenSaverTest(SaverTestCase):
    def setUp(self):
        super().setUp()
        reason = missing(os.environ["DRELLION_BINARY"])
        if reason:
            self.skipTest(reason)
        self.started = time.monotonic()

    def tearDown(self):
        print(f"\n{self._testMethodName}: {time.monotonic() - self.started:.1f} s", file=sys.stderr)
        super().tearDown()

    def tunnel_moves(self, display, window="root"):
        """True once screenshots of `window` show the moving tunnel."""
        def shoot(name):
            return display.screenshot(os.path.join(self.shots, f"mate-{self._testMethodName}-{name}.png"), window)
        return bool(wait_for(lambda: moving_picture(shoot), 40, step=0.2))

    def assert_no_file_left(self, session):
        folder = session.data_dir()
        self.assertEqual(os.listdir(folder) if os.path.isdir(folder) else [], [], "the hack's files are gone")

    def test_the_preferences_list_it_preview_it_and_save_it_as_the_theme(self):
        with VirtualDisplay(1024, 768) as display, \
                MateSession(display, os.environ["DRELLION_BINARY"], NO_LOCK) as session:
            preferences = session.start_preferences()
            window = find_window(display, "Screensaver Preferences", 30)
            self.assertIsNotNone(window, "the preferences open")
            # The list of themes has the focus: typing a listed name selects it. Keys sent before
            # the preferences fill the list are lost, so this is tried again a few times.
            preview = []
            for _ in range(4):
                display.xdotool("mousemove", "--window", window, "300", "200")
                display.xdotool("windowfocus", "--sync", window, check=False)
                display.xdotool("type", "--delay", "50", "Drellion")
                display.xdotool("key", "Return")
                preview = wait_for(lambda: session.hack_pids({preferences.pid}), 8, step=0.1)
                if preview:
                    break
            self.assertTrue(preview, "the preferences run Drellion as the preview")
            self.assertTrue(self.tunnel_moves(display, window), "the tunnel moves in the preview")
            display.screenshot(os.path.join(self.shots, "mate-preferences.png"), window)
            self.assertTrue(wait_for(lambda: f"themes=['{THEME}']" in session.settings_text(), 10),
                            session.settings_text())
            self.assertIn("mode='single'", session.settings_text())

            # Each change of the selection restarts the preview: the one running now is ended.
            preview = session.hack_pids({preferences.pid})
            self.assertEqual(len(preview), 1, "one preview")
            ended = seconds_until_end(preview[0], lambda: display.xdotool("key", "Escape"), timeout=15)
            self.assertIsNotNone(ended, "closing the preferences ends the preview")
            print(f"preview ended {ended:.2f} s after the preferences were closed", file=sys.stderr)
            self.assertTrue(wait_for(lambda: preferences.poll() is not None, 10), "the preferences closed")
            self.assert_no_file_left(session)

    def test_activation_paints_the_tunnel_and_deactivation_ends_it_leaving_no_file(self):
        settings = dict(NO_LOCK, mode="'single'", themes=f"['{THEME}']")
        with VirtualDisplay(1024, 768) as display, \
                MateSession(display, os.environ["DRELLION_BINARY"], settings) as session:
            pid = session.activate()
            self.assertIsNotNone(pid, f"the daemon runs the hack:\n{session.daemon_log()}")
            self.assertTrue(self.tunnel_moves(display), "the tunnel moves on the screen")
            ended = seconds_until_end(pid, lambda: self.assertTrue(session.command("--deactivate")), timeout=10)
            self.assertIsNotNone(ended, "the deactivation ends the hack")
            print(f"hack ended {ended:.2f} s after --deactivate", file=sys.stderr)
            self.assertLess(ended, END_BOUND_S)
            self.assert_no_file_left(session)


if __name__ == "__main__":
    unittest.main()
