"""Shared pieces of the end-to-end tests: a private Xvfb display, the binary, a fresh data
folder, screenshots and input through xdotool."""
import os
import re
import select
import shutil
import signal
import socket
import subprocess
import tempfile
import time
import unittest

BINARY = os.environ.get("DRELLION_BINARY", "")


def start_server(command):
    """Starts an X server that picks its own display number (-displayfd) and waits until it
    takes connections; (process, ":N")."""
    read_end, write_end = os.pipe()
    try:
        process = subprocess.Popen([command[0], "-displayfd", str(write_end), *command[1:]],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write_end,))
    finally:
        os.close(write_end)
    with os.fdopen(read_end) as pipe:
        # The number and a newline, or nothing when the server ends without taking connections.
        ready, _, _ = select.select([pipe], [], [], 30)
        number = pipe.readline().strip() if ready else ""
    if not number.isdigit():
        process.kill()
        process.wait(timeout=10)
        raise RuntimeError(f"{command[0]} did not start")
    return process, f":{number}"


def run_folder_name(pid):
    """The name of the own folder of the run in process `pid` on this machine and boot."""
    with open("/proc/sys/kernel/random/boot_id") as file:
        boot = re.sub("[^0-9a-z]", "", file.read().lower())[:64] or "0"
    host = re.sub("[^A-Za-z0-9._-]", "_", socket.gethostname()[:64]) or "unknown"
    return f"run-{pid}-{boot}-{host}"


class VirtualDisplay:
    """An Xvfb server of our own, stopped when the test ends.

    Xvfb picks the display number itself (-displayfd) and tells it once it takes
    connections. Picking a free-looking number here and starting Xvfb on it raced with tests
    starting at the same moment: the loser's Xvfb was still starting up when the winner's
    socket appeared, so both tests used one server, and one test's key ended the other's show.
    """

    def __init__(self, width=1280, height=1024):
        self.size = (width, height)
        self.process = None
        self.display = None

    def __enter__(self):
        self.process, self.display = start_server(
            ["Xvfb", "-screen", "0", f"{self.size[0]}x{self.size[1]}x24", "-nolisten", "tcp", "-noreset"])
        return self

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            self.process.wait(timeout=10)

    def env(self, extra=None):
        """The environment for programs on this display."""
        environment = dict(os.environ, DISPLAY=self.display)
        environment.pop("XSCREENSAVER_WINDOW", None)
        environment.pop("WAYLAND_DISPLAY", None)  # a Wayland session around the tests would win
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
        env = display.env({"XDG_CONFIG_HOME": self.home, "SDL_AUDIODRIVER": "dummy", **(extra_env or {})})
        process = subprocess.Popen([BINARY, *args], env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        self.addCleanup(self.stop, process)
        return process

    @staticmethod
    def stop(process):
        """Ends a saver a test left running and closes its pipes."""
        if process.poll() is None:
            process.kill()
            process.wait(timeout=10)
        process.stdout.close()
        process.stderr.close()

    def lone_saver(self):
        """A copy of the saver alone in a bin/ folder of its own: none of the programs and modules
        it looks for beside it or in ../libexec/drellion; removed after the test."""
        folder = tempfile.mkdtemp(prefix="drellion-alone-")
        self.addCleanup(shutil.rmtree, folder, True)
        alone = os.path.join(folder, "bin", "drellion")
        os.makedirs(os.path.dirname(alone))
        shutil.copy2(BINARY, alone)
        return alone

    def data_files(self):
        """The files left in the data folder."""
        return sorted(os.listdir(self.data_dir)) if os.path.isdir(self.data_dir) else []

    def run_dir(self, pid):
        """The own folder of the run in process `pid`, where it extracts its files."""
        return os.path.join(self.data_dir, run_folder_name(pid))

    def run_files(self, pid):
        """The files in the own folder of the run in process `pid` (None when there is none)."""
        folder = self.run_dir(pid)
        return sorted(os.listdir(folder)) if os.path.isdir(folder) else None


class SessionBus:
    """A session bus of our own (dbus-daemon), stopped when the test ends."""

    def __enter__(self):
        self.process = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.process.stdout.readline().strip()
        return self

    def __exit__(self, *exc):
        self.process.terminate()
        self.process.wait(timeout=10)
        self.process.stdout.close()


def wait_for(predicate, timeout, step=0.1):
    """Polls until predicate() is true or the time is up; returns its last value."""
    deadline = time.monotonic() + timeout
    value = predicate()
    while not value and time.monotonic() < deadline:
        time.sleep(step)
        value = predicate()
    return value


def activate_daemon(activate, hack_pids, timeout):
    """Asks a screen-saver daemon to activate (`activate()` true once it answered) until it
    answers, then waits for its hack; the hack's pid, or None when the time is up first."""
    deadline = time.monotonic() + timeout
    while not activate():
        if time.monotonic() > deadline:
            return None
        time.sleep(0.2)
    pids = wait_for(hack_pids, max(0.0, deadline - time.monotonic()), step=0.02)
    return pids[0] if pids else None


def seconds_until_end(pid, action, timeout=10):
    """Runs action() and returns the seconds until process `pid` (any process, not only a child)
    ended, or None when it still runs after `timeout`."""
    handle = os.pidfd_open(pid)
    try:
        start = time.monotonic()
        action()
        ready, _, _ = select.select([handle], [], [], timeout)
        return time.monotonic() - start if ready else None
    finally:
        os.close(handle)


def moving_picture(shoot, gap=0.3):
    """Three pictures from shoot(name), `gap` apart; the last one when each differs from the one
    before and it is not dark, else None.

    One change is not enough: the blank window turning into the loading screen is one, and
    input made while the loading screen is up is dropped. Two changes in a row end on a frame
    of the show itself, so input sent after this is heeded.
    """
    shots = []
    for name in ("a", "b", "c"):
        if shots:
            time.sleep(gap)
        shots.append(shoot(name))
        if len(shots) > 1 and picture_difference(shots[-2], shots[-1]) <= 0.01:
            return None
    return shots[-1] if picture_stats(shots[-1])[0] > 0.05 else None


def find_window(display, name, timeout=10):
    """The id of the first window whose name matches, or None."""
    def search():
        out = display.xdotool("search", "--name", name, check=False)
        return out.split()[0] if out else None
    return wait_for(search, timeout)


class XClient:
    """A tiny Xlib client through ctypes: makes windows and reads the messages they get."""

    def __init__(self, display):
        import ctypes
        import ctypes.util
        self.ctypes = ctypes
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XCreateSimpleWindow.restype = ctypes.c_ulong
        self.xlib.XCreateSimpleWindow.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong,
                                                  ctypes.c_ulong]
        for name in ("XMapWindow", "XDestroyWindow"):
            getattr(self.xlib, name).argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xlib.XSelectInput.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_long]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xlib.XPending.argtypes = [ctypes.c_void_p]
        self.xlib.XNextEvent.argtypes = [ctypes.c_void_p, ctypes.c_void_p]
        self.xlib.XInternAtom.restype = ctypes.c_ulong
        self.xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.handle = self.xlib.XOpenDisplay(display.display.encode())
        if not self.handle:
            raise RuntimeError("cannot open " + display.display)

    def close(self):
        self.xlib.XCloseDisplay(self.handle)

    def make_window(self, width, height, x=0, y=0):
        """A mapped top-level window; returns its id."""
        window = self.xlib.XCreateSimpleWindow(self.handle, self.xlib.XDefaultRootWindow(self.handle), x, y,
                                               width, height, 0, 0, 0)
        self.xlib.XSelectInput(self.handle, window, 1 << 17)  # StructureNotifyMask
        self.xlib.XMapWindow(self.handle, window)
        self.xlib.XSync(self.handle, 0)
        return window

    def destroy(self, window):
        self.xlib.XDestroyWindow(self.handle, window)
        self.xlib.XSync(self.handle, 0)

    def client_messages(self):
        """(message type name atom, first data word) of every ClientMessage received so far."""
        ctypes = self.ctypes
        event = (ctypes.c_char * 192)()
        found = []
        while self.xlib.XPending(self.handle):
            self.xlib.XNextEvent(self.handle, event)
            kind = ctypes.c_int.from_buffer(event, 0).value
            if kind == 33:  # ClientMessage
                message_type = ctypes.c_ulong.from_buffer(event, 40).value
                first = ctypes.c_long.from_buffer(event, 56).value
                found.append((message_type, first))
        return found

    def atom(self, name):
        return self.xlib.XInternAtom(self.handle, name.encode(), 0)
