"""The zip for installing by hand: drellion.scr as the setup carries it, the read-me, Drellion's
licence and every built-in library's licences, in one folder named for the version; and the
zip's bytes depend on its contents only (scripts/make-zip)."""
import filecmp
import os
import subprocess
import sys
import tempfile
import time
import unittest
import zipfile

ZIP = os.environ.get("DRELLION_ZIP", "")
SETUP_SCR = os.environ.get("DRELLION_SETUP_SCR", "")
VERSION = os.environ.get("DRELLION_VERSION", "")
MAKE_ZIP = os.path.join(os.path.dirname(__file__), "..", "..", "scripts", "make-zip")
LIBRARIES = ["libjpeg-turbo", "libogg", "libopenmpt", "libsdl2", "libvorbis", "mingw-w64-runtime"]


class WindowsZipTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(ZIP):
            raise unittest.SkipTest(f"{ZIP!r} is not built")

    def test_the_zip_holds_the_saver_its_read_me_and_every_licence(self):
        top = f"drellion-{VERSION}-windows/"
        with zipfile.ZipFile(ZIP) as archive:
            names = archive.namelist()
            self.assertTrue(all(name.startswith(top) for name in names), names)
            inside = {name[len(top):] for name in names}
            self.assertLessEqual({"drellion.scr", "README.txt", "LICENSE.txt"}, inside)
            folders = sorted({name.split("/")[1] for name in inside if name.startswith("licences/")})
            self.assertEqual(folders, LIBRARIES)
            with open(SETUP_SCR, "rb") as scr:
                self.assertEqual(archive.read(top + "drellion.scr"), scr.read())
            self.assertIn(b"MIT License", archive.read(top + "LICENSE.txt"))
            readme = archive.read(top + "README.txt").decode()
            self.assertIn(f"Drellion 3D Screensaver {VERSION}", readme)
            self.assertIn("Independent JPEG Group", readme)
            self.assertTrue(all(info.date_time == archive.infolist()[0].date_time for info in archive.infolist()))

    def test_the_same_files_make_the_same_bytes_whatever_their_times_and_order_on_disk(self):
        with tempfile.TemporaryDirectory() as work:
            outputs = []
            for run, names in enumerate((["b.txt", "a/c.txt"], ["a/c.txt", "b.txt"])):
                folder = os.path.join(work, f"files{run}")
                for name in names:
                    os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
                    with open(os.path.join(folder, name), "w") as file:
                        file.write(name * 100)
                    os.utime(os.path.join(folder, name), (time.time() - run * 86400,) * 2)
                outputs.append(os.path.join(work, f"out{run}.zip"))
                subprocess.run([sys.executable, MAKE_ZIP, outputs[-1], folder, "top"], check=True,
                               env={**os.environ, "SOURCE_DATE_EPOCH": "1766000000"})
            self.assertTrue(filecmp.cmp(*outputs, shallow=False))
            with zipfile.ZipFile(outputs[0]) as archive:
                self.assertEqual(archive.namelist(), ["top/a/c.txt", "top/b.txt"])
                self.assertEqual(archive.infolist()[0].date_time, time.gmtime(1766000000)[:6])


if __name__ == "__main__":
    unittest.main()
