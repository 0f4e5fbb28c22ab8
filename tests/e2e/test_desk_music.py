"""One music per desk: two shows on one display (a locker's hack per monitor) play the track
once, through SDL's disk driver, one output file each, whichever way each spells the display."""
import os
import signal
import subprocess
import time
import unittest

from harness import SaverTestCase, VirtualDisplay, XClient, wait_for


def loud_bytes(path):
    """How many bytes of the raw output are not silence (float or integer zero)."""
    with open(path, "rb") as raw:
        data = raw.read()
    return len(data) - data.count(0)


class DeskMusicTest(SaverTestCase):
    def test_two_hacks_on_one_display_play_one_music(self):
        """However the second spells the display: the same name, or another for one server."""
        for second in (None, "unix:{}.0"):
            with self.subTest(second=second), VirtualDisplay(1280, 1024) as display:
                spellings = [display.display, second.format(display.display[1:]) if second else display.display]
                client = XClient(display)
                windows = [client.make_window(640, 1024, 0, 0), client.make_window(640, 1024, 640, 0)]
                outputs = [os.path.join(self.home, f"audio-{i}-{bool(second)}.raw") for i in range(2)]
                shows = [self.start(display, "--window-id", str(window),
                                    extra_env={"SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": output, "DISPLAY": name})
                         for window, output, name in zip(windows, outputs, spellings)]
                # Both have been playing (or not) for a while once the outputs have grown.
                self.assertTrue(wait_for(lambda: all(os.path.exists(o) and os.path.getsize(o) > 2_000_000
                                                     for o in outputs), 60, step=0.5))
                time.sleep(2)
                for show in shows:
                    show.send_signal(signal.SIGTERM)
                    self.assertEqual(show.wait(timeout=10), 0)
                client.close()
                loud = [loud_bytes(output) > 100_000 for output in outputs]
                self.assertEqual(sorted(loud), [False, True], f"exactly one show plays the track: {spellings}")


    def test_without_its_music_module_the_show_runs_silent_and_says_why(self):
        # The saver alone in a bin/ folder: drellion-music.so neither beside it nor in
        # ../libexec/drellion.
        alone = self.lone_saver()
        folder = os.path.dirname(os.path.dirname(alone))
        output = os.path.join(self.home, "audio.raw")
        with VirtualDisplay(640, 480) as display:
            env = display.env({"XDG_CONFIG_HOME": self.home, "SDL_AUDIODRIVER": "disk", "SDL_DISKAUDIOFILE": output})
            show = subprocess.Popen([alone, "/s"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                    text=True)
            self.addCleanup(lambda: show.poll() is None and show.kill())
            self.assertTrue(wait_for(lambda: display.xdotool("search", "--name", "Drellion", check=False), 60),
                            "the show's window is up")
            time.sleep(2)
            show.send_signal(signal.SIGTERM)
            self.assertEqual(show.wait(timeout=10), 0)
            error = show.stderr.read()
            show.stderr.close()
        self.assertIn("without music", error)
        self.assertIn(os.path.join(folder, "libexec", "drellion"), error, "where the module was looked for")
        self.assertFalse(os.path.exists(output), "no audio device opened")


if __name__ == "__main__":
    unittest.main()
