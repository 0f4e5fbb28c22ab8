"""The display's ramps come back, each CRTC its own, however the show ends: a key, SIGKILL,
the connection killed from outside (xkill), shows that overlap in either end order, and
whatever else the shared record holds. Runs on Xorg's dummy driver, whose two CRTCs keep
exact ramps."""
import glob
import os
import signal
import subprocess
import tempfile
import threading
import unittest

import dummy_xorg
from harness import BINARY, SaverTestCase, find_window, moving_picture, wait_for

# Two known calibrations, different from each other and from the straight ramp.
CALIBRATION = [
    tuple(tuple(min(65535, i * 250 + offset) for i in range(256)) for offset in (0, 10, 20)),
    tuple(tuple(min(65535, i * 200 + offset) for i in range(256)) for offset in (5, 15, 25)),
]


@unittest.skipUnless(dummy_xorg.available(), "needs Xorg's dummy driver and root")
class GammaTest(SaverTestCase):
    def setUp(self):
        super().setUp()
        self.display = dummy_xorg.DummyXorg().__enter__()
        self.addCleanup(self.display.__exit__, None, None, None)
        self.outputs = self.display.crtcs()[:2]
        for crtc, ramp in zip(self.outputs, CALIBRATION):
            self.display.set_ramp(crtc, ramp)
        # The shared records live in a runtime folder of the test's own.
        self.runtime = tempfile.mkdtemp(prefix="drellion-runtime-")
        self.addCleanup(subprocess.run, ["rm", "-rf", self.runtime])
        os.makedirs(self.data_dir, exist_ok=True)
        with open(os.path.join(self.data_dir, "Hollowvane-2007.set"), "w", newline="") as out:
            out.write("[Adjustment_Form_Section]\r\nTrackBar_Gamma    .Position=50\r\n"
                      "CheckBox_Music    .Checked=0\r\n")

    def start(self, display, *args, extra_env=None):
        return super().start(display, *args, extra_env={"XDG_RUNTIME_DIR": self.runtime, **(extra_env or {})})

    def gamma_records(self):
        """The paths of the shared gamma records in the runtime folder."""
        return sorted(glob.glob(os.path.join(self.runtime, "drellion-gamma-*")))

    def record_text(self):
        """The text of the one gamma record ("" when it is empty or gone)."""
        records = self.gamma_records()
        self.assertLessEqual(len(records), 1, records)
        if not records:
            return ""
        with open(records[0]) as record:
            return record.read()

    def ramps(self):
        return [self.display.ramp(crtc) for crtc in self.outputs]

    def calibrated(self):
        """Which of the two CRTCs have their calibration (assertions print two booleans,
        not two ramps of 768 entries)."""
        return [ramp == calibration for ramp, calibration in zip(self.ramps(), CALIBRATION)]

    def start_show(self):
        """A show whose gamma is applied on both CRTCs."""
        process = self.start(self.display, "/s")
        dimmed = wait_for(lambda: self.calibrated() == [False, False], 30)
        self.assertTrue(dimmed, "the show applies its gamma on every CRTC")
        return process

    def end_with_a_key(self, process):
        """Presses a key once the show draws frames (input on the loading screen is dropped)."""
        shoot = lambda shot: self.display.screenshot(os.path.join(self.shots, f"gamma-{shot}.png"))
        self.assertTrue(wait_for(lambda: moving_picture(shoot), 30, step=0.2), "the show draws frames")
        self.display.xdotool("key", "a")
        self.assertEqual(process.wait(timeout=10), 0)

    def assert_calibration_back(self, what):
        wait_for(lambda: self.calibrated() == [True, True], 2)
        self.assertEqual(self.calibrated(), [True, True], f"each CRTC's own ramp back within 2 s after {what}")

    def test_a_key_gives_each_crtc_its_own_ramp_back(self):
        process = self.start_show()
        self.end_with_a_key(process)
        self.assertEqual(self.calibrated(), [True, True])

    def test_sigkill_and_a_killed_connection_leave_the_ramps_to_the_watchdog(self):
        for how in ("SIGKILL", "xkill"):
            with self.subTest(how=how):
                process = self.start_show()
                if how == "SIGKILL":
                    process.kill()
                    process.wait(timeout=10)
                else:
                    window = find_window(self.display, "Drellion")
                    self.assertIsNotNone(window)
                    subprocess.run(["xkill", "-id", window], env=self.display.env(), timeout=30,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                    self.assertEqual(process.wait(timeout=10), 1)
                    self.assertIn("connection to X display", process.stderr.read())
                self.assert_calibration_back(how)
        # The killed run's files go with the next run: after it, only the user's settings stay.
        process = self.start_show()
        self.end_with_a_key(process)
        self.assertEqual(self.data_files(), ["Hollowvane-2007.set"])

    def test_overlapping_shows_end_with_the_ramps_from_before_the_first(self):
        """In either end order, and whether B spells the display as A does or as "unix:N.0"."""
        number = self.display.display[1:]
        for first_ends_first, spelling in ((True, None), (False, None), (True, f"unix:{number}.0"),
                                           (False, f"unix:{number}")):
            with self.subTest(first_ends_first=first_ends_first, spelling=spelling):
                a = self.start_show()
                a_ramps = self.ramps()
                # B, a locker's hack on the root window with a gamma of its own, starts while A
                # runs: it finds A's ramps on the display.
                b = self.start(self.display, "--root", "--gamma", "80",
                               extra_env={"DISPLAY": spelling} if spelling else None)
                try:
                    self.assertTrue(wait_for(lambda: self.ramps() not in (a_ramps, CALIBRATION), 30),
                                    "B applies its own gamma")
                    order = (a, b) if first_ends_first else (b, a)
                    order[0].send_signal(signal.SIGTERM)
                    self.assertEqual(order[0].wait(timeout=10), 0)
                    self.assertEqual(self.calibrated(), [False, False], "the other show still runs dimmed")
                    order[1].send_signal(signal.SIGTERM)
                    self.assertEqual(order[1].wait(timeout=10), 0)
                    self.assert_calibration_back("the last show")
                finally:
                    for process in (a, b):
                        if process.poll() is None:
                            process.kill()
                            process.wait(timeout=10)

    def test_entries_that_name_no_live_show_do_not_keep_the_ramps_changed(self):
        """Lines planted in the record while a show runs: init's id, an id 2^32 wider than init's,
        a process of another user's with its true stamp, and a live process of ours whose id a
        show once had (its stamp says another start time)."""
        nobody = subprocess.Popen(["sleep", "600"], preexec_fn=lambda: (os.setgid(65534), os.setuid(65534)))
        ours = subprocess.Popen(["sleep", "600"])
        for process in (nobody, ours):
            self.addCleanup(process.wait, 10)
            self.addCleanup(process.kill)
        wait_for(lambda: process_stamp(nobody.pid).endswith(str(os.stat("/bin/sleep").st_ino)), 5)
        start, device, inode = process_stamp(ours.pid).split("-")
        planted = {
            "init": "show 1",
            "an id 2^32 wider than init's": "show 4294967297",
            "another user's process": f"show {nobody.pid} {process_stamp(nobody.pid)}",
            "a live id a show once had": f"show {ours.pid} {int(start) - 1}-{device}-{inode}",
        }
        for name, line in planted.items():
            with self.subTest(planted=name):
                # Each case from the calibration and no record, whatever the one before left.
                for crtc, ramp in zip(self.outputs, CALIBRATION):
                    self.display.set_ramp(crtc, ramp)
                for record in self.gamma_records():
                    os.remove(record)
                show = self.start_show()
                [record] = self.gamma_records()
                with open(record, "a") as out:
                    out.write(line + "\n")
                show.send_signal(signal.SIGTERM)
                self.assertEqual(show.wait(timeout=10), 0)
                self.assert_calibration_back("the show, with that line in the record")
                self.assertEqual(self.record_text(), "", "the record goes with the last live show")

    def test_the_watchdog_reads_a_bounded_note_and_still_gives_the_ramps_back(self):
        """A watchdog whose show wrote its note and then 128 MB more: it stops reading at its
        bound, as if the pipe had broken, gives the note's ramps back and stays small."""
        note = "show 4000000 1-2-3\n"  # no process has that id: the show is gone
        for crtc, ramp in zip(self.outputs, CALIBRATION):
            note += f"output crtc-{crtc} {len(ramp[0])}\n"
            note += "".join(" ".join(f"{value:04x}" for value in channel) + "\n" for channel in ramp)
        for crtc in self.outputs:
            self.display.set_ramp(crtc, tuple(tuple(i * 128 for i in range(256)) for _ in range(3)))
        watchdog = subprocess.Popen([BINARY, "--gamma-watchdog", self.display.display], stdin=subprocess.PIPE,
                                    env=self.display.env({"XDG_RUNTIME_DIR": self.runtime}))

        def write():
            try:
                watchdog.stdin.write(note.encode())
                block = b"x" * (1 << 20)
                for _ in range(128):
                    watchdog.stdin.write(block)
                watchdog.stdin.close()
            except BrokenPipeError:
                pass  # what a bounded reader does to its writer

        writer = threading.Thread(target=write)
        writer.start()
        _, status, usage = os.wait4(watchdog.pid, 0)
        watchdog.returncode = os.waitstatus_to_exitcode(status)
        writer.join(30)
        self.assertEqual(watchdog.returncode, 0)
        self.assertLess(usage.ru_maxrss, 64 * 1024, "its peak resident memory in KiB")
        self.assert_calibration_back("the watchdog's note")


def process_stamp(pid):
    """What a show's record entry says of process `pid`: its start time in clock ticks after
    boot, and its program's device and inode."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read()
    start = fields[fields.rindex(")") + 2:].split()[19]
    program = os.stat(f"/proc/{pid}/exe")
    return f"{start}-{program.st_dev}-{program.st_ino}"


if __name__ == "__main__":
    unittest.main()
