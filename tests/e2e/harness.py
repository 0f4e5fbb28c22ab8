"""Shared pieces of the end-to-end tests: a private Xvfb display, the binary, a fresh data
folder, screenshots and input through xdotool."""
import os
import shutil
import signal
import subprocess
import tempfile
import time
import unittest

BINARY = os.environ.get("DRELLION_BINARY", "")


class VirtualDisplay:
    """An Xvfb server on a free display number, stopped when the test ends."""

    def __init__(self, width=1280, height=1024):
        self.size = (width, height)
        self.process = None
        self.display = None

    def __enter__(self):
        for number in range(90, 190):
            if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            process = subprocess.Popen(
                ["Xvfb", f":{number}", "-screen", "0", f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp"],
                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            for _ in range(100):
                if os.path.exists(f"/tmp/.X11-unix/X{number}"):
                    break
                if process.poll() is not None:
                    break
                time.sleep(0.05)
            if process.poll() is None:
                self.process = process
                self.display = f":{number}"
                return self
        raise RuntimeError("no free display for Xvfb")

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            self.process.wait(timeout=10)

    def env(self, extra=None):
        """The environment for programs on this display."""
        environment = dict(os.environ, DISPLAY=self.display)
        environment.pop("XSCREENSAVER_WINDOW", None)
        environment.update(extra or {})
        return environment

    def screenshot(self, path, window="root"):
        """Writes a PNG of the whole screen (or one window) and returns its path."""
        subprocess.run(["import", "-display", self.display, "-window", window, path], check=True,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return path

    def xdotool(self, *args, check=True):
        """Runs xdotool on this display and returns its output."""
        result = subprocess.run(["xdotool", *args], env=self.env(), capture_output=True, text=True, timeout=30)
        if check and result.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(args)} failed: {result.stderr}")
        return result.stdout.strip()


def picture_stats(path):
    """Mean and standard deviation of the grey values of a picture, 0..1."""
    out = subprocess.run(["convert", path, "-colorspace", "Gray", "-format", "%[fx:mean] %[fx:standard_deviation]",
                          "info:"], capture_output=True, text=True, check=True).stdout.split()
    return float(out[0]), float(out[1])


def picture_difference(a, b):
    """Mean absolute difference of two pictures of one size, 0..1."""
    result = subprocess.run(["compare", "-metric", "MAE", a, b, "null:"], capture_output=True, text=True)
    return float(result.stderr.split("(")[1].rstrip(")"))


class SaverTestCase(unittest.TestCase):
    """A test with its own XDG_CONFIG_HOME, so the data folder is fresh and private."""

    def setUp(self):
        if not BINARY:
            self.skipTest("DRELLION_BINARY is not set")
        self.home = tempfile.mkdtemp(prefix="drellion-e2e-")
        self.data_dir = os.path.join(self.home, "drellion")
        self.shots = os.environ.get("DRELLION_SHOTS", self.home)

    def tearDown(self):
        shutil.rmtree(self.home, ignore_errors=True)

    def start(self, display, *args, extra_env=None):
        """Starts the saver with the test's own config folder."""
        env = display.env(dict(XDG_CONFIG_HOME=self.home, SDL_AUDIODRIVER="dummy", **(extra_env or {})))
        return subprocess.Popen([BINARY, *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def data_files(self):
        """The files left in the data folder."""
        return sorted(os.listdir(self.data_dir)) if os.path.isdir(self.data_dir) else []


def wait_for(predicate, timeout, step=0.1):
    """Polls until predicate() is true or the time is up; returns its last value."""
    deadline = time.monotonic() + timeout
    value = predicate()
    while not value and time.monotonic() < deadline:
        time.sleep(step)
        value = predicate()
    return value


def find_window(display, name, timeout=10):
    """The id of the first window whose name matches, or None."""
    def search():
        out = display.xdotool("search", "--name", name, check=False)
        return out.split()[0] if out else None
    return wait_for(search, timeout)
