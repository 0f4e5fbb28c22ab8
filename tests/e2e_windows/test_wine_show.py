"""drellion.scr's full-screen show under Wine: the loading screen, then the moving tunnel
without an audio device, the end on a key or a click, and the data folder left clean."""
import os
import subprocess
import time
import unittest

from wine_harness import ROOT, SCR, WineTestCase, moving_picture, picture_difference, picture_stats, wait_for
from quick_shots import QuickMatch, dump

LOADER = os.path.join(ROOT, "resources", "loader", "saver_loader.jpg")


class WineShowTest(WineTestCase):
    def loader_reference(self):
        """The loading picture stretched over the screen by ImageMagick."""
        path = os.path.join(self.shots, "win-loader-reference.png")
        subprocess.run(["convert", LOADER, "-resize", f"{self.width}x{self.height}!", path], check=True)
        return path

    def wait_for_loader(self, process, reference):
        """The first screenshot that shows the loading screen (`reference`), or None. The show
        stands on its loading screen for well under a second when the first pair of pictures is
        quick to come: the screen is dumped with xwd and compared on a grid, then written as a
        PNG once it matched."""
        match = QuickMatch(reference, self.shots)
        dumped = os.path.join(self.shots, "win-loader.xwd")

        def loader():
            if process.poll() is not None:
                return None
            dump(self.display.display, dumped)
            return dumped if match.difference(dumped) < 0.06 else None
        found = wait_for(loader, 60, step=0.01)
        if not found:
            return None
        shot = os.path.join(self.shots, f"win-{self._testMethodName}-loader.png")
        subprocess.run(["convert", found, shot], check=True)
        return shot if picture_difference(shot, reference) < 0.06 else None

    def wait_for_tunnel(self, process):
        """A screenshot of the moving tunnel, once the show takes input."""
        def moving():
            if process.poll() is not None:
                return None
            return moving_picture(lambda shot: self.shot(f"tunnel-{shot}"), gap=0.4)
        return wait_for(moving, 90, step=0.2)

    def end_and_check(self, process, timeout=15):
        self.assertEqual(process.wait(timeout=timeout), 0)
        self.assertEqual(self.data_files(), [], "track.mus, settings.txt and text.txt are gone, with their folder")

    def test_loader_then_tunnel_and_a_key_ends_it(self):
        # The reference is made first: the loading screen stands for little more than a second.
        reference = self.loader_reference()
        process = self.wine(SCR, "/s")
        self.assertTrue(self.wait_for_loader(process, reference), "the loading picture fills the screen")
        self.assertTrue(self.wait_for_tunnel(process), "a moving tunnel follows, with no audio device")
        folders = self.run_folders()
        self.assertEqual(list(folders.values()), [["settings.txt", "text.txt", "track.mus"]],
                         "the show's files, in a folder of its own")
        self.assertEqual(self.data_files(), list(folders))
        self.display.xdotool("key", "a")
        self.end_and_check(process)
        self.assertLess(picture_stats(self.shot("after"))[0], 0.02, "the show's windows are gone")

    def test_moving_the_mouse_does_not_end_the_show_but_a_click_does(self):
        process = self.wine(SCR, "/s")
        self.assertTrue(self.wait_for_tunnel(process))
        for x in range(100, 700, 50):
            self.display.xdotool("mousemove", str(x), str(x // 2))
        time.sleep(1)
        self.assertIsNone(process.poll(), "mouse moves alone do not end the show by default")
        self.display.xdotool("click", "1")
        self.end_and_check(process)

    def test_music_plays_through_sdl_disk_output(self):
        # Wine has no sound device here; SDL's disk driver writes what the show plays.
        out = os.path.join(self.shots, "win-music.raw")
        if os.path.exists(out):
            os.remove(out)
        self.env = dict(self.env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="Z:" + out.replace("/", "\\"))
        process = self.wine(SCR, "/s")
        self.assertTrue(self.wait_for_tunnel(process))
        time.sleep(3)
        self.display.xdotool("key", "a")
        self.end_and_check(process)
        with open(out, "rb") as file:
            audio = file.read()
        self.assertGreater(len(audio), 44100 * 2 * 2, "more than a second of stereo audio")
        self.assertGreater(sum(1 for byte in audio[-200000:] if byte), 50000, "music, not silence")


    def test_the_gamma_watchdog_lives_as_long_as_the_pipe_from_its_show(self):
        # Wine on Xvfb reads no gamma ramp at all, so no show starts a watchdog here; the
        # watchdog itself runs: it waits on its standard input and ends when the show's end of
        # the pipe closes, whether the show said it was done or died.
        note = "show 4242\noutput screen 2\n0000 ffff\n0000 ffff\n0000 ffff\n"
        for told in (note + "done\n", note):
            with self.subTest(done=told.endswith("done\n")):
                watchdog = self.wine(SCR, "--gamma-watchdog")
                watchdog.stdin.write(told)
                watchdog.stdin.flush()
                time.sleep(2)
                self.assertIsNone(watchdog.poll(), "it waits while the pipe is open")
                watchdog.stdin.close()
                self.assertEqual(watchdog.wait(timeout=30), 0)
                self.assertEqual(self.data_files(), [], "it writes nothing into the data folder")


if __name__ == "__main__":
    unittest.main()
