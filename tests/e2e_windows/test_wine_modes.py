"""drellion.scr's other modes under Wine: "/u" tells the host window when the show ends, and
"/a" (the password change) returns at once, keeping the text files, and a start removes
what a gone run left."""
import os
import time
import unittest

from wine_harness import PREVIEW_HOST, SCR, WineTestCase, moving_picture, wait_for
from host_process import HostProcess


class WineModesTest(WineTestCase):
    def test_u_mode_sends_984_to_the_host_when_the_show_ends(self):
        if not os.path.isfile(PREVIEW_HOST):
            self.skipTest(f"{PREVIEW_HOST} is not built")
        host = HostProcess(self, PREVIEW_HOST, 100, 100, 0, 0)
        process = self.wine(SCR, "/u", str(host.window))

        def moving():
            if process.poll() is not None:
                return None
            return moving_picture(lambda shot: self.shot(f"u-{shot}"), gap=0.4)
        self.assertTrue(wait_for(moving, 90, step=0.2), "the show runs and takes input")
        self.assertNotIn("984", host.lines, "nothing is sent while the show runs")
        self.display.xdotool("key", "Escape")
        self.assertEqual(process.wait(timeout=15), 0)
        self.assertTrue(host.saw("984", 5), "the host got message 984")
        self.assertEqual(host.lines.count("984"), 1)
        self.assertEqual(self.data_files(), [])

    def test_password_mode_returns_at_once_and_keeps_the_text_files(self):
        process = self.wine(SCR, "/a", "0")
        self.assertEqual(process.wait(timeout=60), 0)
        self.assertEqual(self.data_files(), ["settings.txt", "text.txt"])

    def test_a_start_removes_the_folder_a_gone_run_left(self):
        # An id far above those of the processes running here, in a name that carries no
        # machine (an older version's): it goes once it is a day old.
        gone = os.path.join(self.data_dir(), "run-4194300")
        os.makedirs(gone)
        for name in ("settings.txt", "text.txt", "track.mus"):
            with open(os.path.join(gone, name), "w") as file:
                file.write("left by a killed show")
        two_days_ago = time.time() - 2 * 24 * 3600
        os.utime(gone, (two_days_ago, two_days_ago))
        process = self.wine(SCR, "/a", "0")
        self.assertEqual(process.wait(timeout=60), 0)
        self.assertEqual(self.data_files(), ["settings.txt", "text.txt"], "the gone run's folder is removed")


if __name__ == "__main__":
    unittest.main()
