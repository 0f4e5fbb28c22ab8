"""Shared pieces of the Windows end-to-end tests: drellion.scr and the preview host under Wine
on a private Xvfb display, with one Wine session per test module and a fresh data folder per test."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.append(os.path.join(ROOT, "tests", "e2e"))

from harness import VirtualDisplay, moving_picture, picture_difference, picture_stats, wait_for  # noqa: E402,F401

SCR = os.environ.get("DRELLION_SCR", os.path.join(ROOT, "build", "windows", "drellion.scr"))
PREVIEW_HOST = os.environ.get("DRELLION_PREVIEW_HOST", os.path.join(os.path.dirname(SCR), "preview_host.exe"))
WINE = shutil.which("wine")
SETTINGS_FILE = "Hollowvane-2007.set"


def missing():
    """Why these tests cannot run here, or None."""
    if not WINE or not shutil.which("wineserver"):
        return "wine is not installed"
    if not os.path.isfile(SCR):
        return f"{SCR} is not built"
    for tool in ("Xvfb", "xdotool", "import", "convert", "compare"):
        if not shutil.which(tool):
            return f"{tool} is not installed"
    return None


class WineTestCase(unittest.TestCase):
    """One Xvfb display and one Wine session (a persistent wineserver on a private prefix) for
    the whole module, a fresh %APPDATA%\\Drellion for each test."""

    width, height = 1280, 1024

    @classmethod
    def setUpClass(cls):
        reason = missing()
        if reason:
            raise unittest.SkipTest(reason)
        cls.prefix = os.environ.get("DRELLION_WINEPREFIX") or os.path.join(
            tempfile.gettempdir(), f"drellion-e2e-wine-{os.getuid()}")
        cls.display = VirtualDisplay(cls.width, cls.height).__enter__()
        cls.env = cls.display.env(dict(WINEPREFIX=cls.prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree=;mshtml=",
                                       WINEARCH="win64"))
        cls.env.pop("SDL_AUDIODRIVER", None)  # Wine has no audio device here: the show runs silently
        # A persistent server with its output away from our pipes: Wine's services inherit them.
        cls.server = subprocess.Popen(["wineserver", "-p", "-f"], env=cls.env, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineboot", "-i"], env=cls.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=300)
        subprocess.run(["wine", "reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"],
                       env=cls.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=120)

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "-k"], env=cls.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                       stderr=subprocess.DEVNULL, timeout=60)
        try:
            cls.server.wait(timeout=30)
        except subprocess.TimeoutExpired:
            cls.server.kill()
            cls.server.wait()
        cls.display.__exit__(None, None, None)

    def setUp(self):
        self.shots = os.environ.get("DRELLION_SHOTS") or tempfile.mkdtemp(prefix="drellion-wine-shots-")
        os.makedirs(self.shots, exist_ok=True)
        shutil.rmtree(self.data_dir(), ignore_errors=True)

    def data_dir(self):
        """%APPDATA%\\Drellion of the prefix's user."""
        users = [path for path in glob.glob(os.path.join(self.prefix, "drive_c", "users", "*"))
                 if os.path.basename(path) != "Public"]
        user = users[0] if users else os.path.join(self.prefix, "drive_c", "users", os.environ.get("USER", "root"))
        return os.path.join(user, "AppData", "Roaming", "Drellion")

    def data_files(self):
        folder = self.data_dir()
        return sorted(os.listdir(folder)) if os.path.isdir(folder) else []

    def run_folders(self):
        """Each run's own folder in the data folder with the files in it: {"run-<id>": [names]}."""
        folder = self.data_dir()
        return {name: sorted(os.listdir(os.path.join(folder, name))) for name in self.data_files()
                if name.startswith("run-")}

    def wine(self, program, *args, capture=False):
        """Starts `program` under Wine; stdout is a pipe when `capture`, stderr goes to a file."""
        log = open(os.path.join(self.shots, f"{self._testMethodName}-{os.path.basename(program)}.log"), "w")
        process = subprocess.Popen([WINE, program, *args], env=self.env, stdin=subprocess.PIPE,
                                   stdout=subprocess.PIPE if capture else subprocess.DEVNULL, stderr=log, text=True)
        self.addCleanup(self.stop, process, log)
        return process

    @staticmethod
    def stop(process, log):
        """Ends a program a test left running and closes its pipes."""
        if process.poll() is None:
            process.kill()
            process.wait(timeout=10)
        for stream in (process.stdin, process.stdout):
            if stream:
                stream.close()
        log.close()

    def shot(self, name):
        return self.display.screenshot(os.path.join(self.shots, f"win-{self._testMethodName}-{name}.png"))

    def crop(self, path, left, top, width, height, name):
        """A region of a screenshot as its own PNG."""
        out = os.path.join(self.shots, f"win-{self._testMethodName}-{name}.png")
        subprocess.run(["convert", path, "-crop", f"{width}x{height}+{left}+{top}", "+repage", out], check=True)
        return out
