"""Private Wayland compositors for the end-to-end tests: Weston's headless backend (GL renderer
on llvmpipe, screenshots through weston-screenshooter), Weston's X11 backend in a window on a
private Xvfb (the only one here with a pointer: xdotool moves and clicks on that window), and a
headless sway (pixman renderer, screenshots with grim, keys with wtype, more outputs with
WLR_HEADLESS_OUTPUTS), and a sway nested in that one whose outputs are windows of the outer sway
(closing such a window takes its output away). Each runs on a socket of its own in a runtime
folder of its own, and is stopped when the test ends."""
import glob
import os
import shutil
import socket
import subprocess
import tempfile

from harness import VirtualDisplay, wait_for

# sway refuses to run as root; run by root, the tests start it as nobody, and root's clients may
# still connect.
NOBODY = 65534


def _as_nobody():
    os.setgroups([])
    os.setgid(NOBODY)
    os.setuid(NOBODY)


def _listening(path):
    """True once a Unix socket at `path` takes connections."""
    if not os.path.exists(path):
        return False
    probe = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        probe.connect(path)
        return True
    except OSError:
        return False
    finally:
        probe.close()


class _Compositor:
    """What both compositors share: the runtime folder, the socket, the environment, the end."""

    socket_name = "wayland-drellion"
    log_name = "compositor.log"

    def __init__(self, width=1280, height=1024):
        self.size = (width, height)
        self.process = None
        self.runtime = None
        self.log = None

    def _start(self, command, env, preexec=None):
        self.log = open(os.path.join(self.runtime, self.log_name), "w+")
        self.process = subprocess.Popen(command, env=env, stdout=self.log, stderr=subprocess.STDOUT,
                                        cwd=self.runtime, preexec_fn=preexec)
        path = os.path.join(self.runtime, self.socket_name)
        if not wait_for(lambda: self.process.poll() is not None or _listening(path), 30):
            raise RuntimeError(f"{command[0]} did not start")
        if self.process.poll() is not None:
            self.log.seek(0)
            raise RuntimeError(f"{command[0]} ended at once:\n{self.log.read()}")

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)
        if self.log:
            self.log.close()
        shutil.rmtree(self.runtime, ignore_errors=True)

    def env(self, extra=None):
        """The environment of a client of this compositor (no X display)."""
        environment = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, WAYLAND_DISPLAY=self.socket_name)
        for name in ("DISPLAY", "XSCREENSAVER_WINDOW"):
            environment.pop(name, None)
        environment.update(extra or {})
        return environment

    def alive(self):
        return self.process.poll() is None


class Weston(_Compositor):
    """Weston 10 with its headless backend and the GL renderer (Mesa's llvmpipe)."""

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="drellion-weston-")
        os.chmod(self.runtime, 0o700)
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        env.pop("WAYLAND_DISPLAY", None)
        env.pop("DISPLAY", None)
        # --debug offers the screenshooter; --idle-time=0 keeps the output from blanking.
        self._start(["weston", "--backend=headless-backend.so", "--use-gl", f"--width={self.size[0]}",
                     f"--height={self.size[1]}", f"--socket={self.socket_name}", "--idle-time=0", "--debug",
                     "--no-config"], env)
        return self

    def screenshot(self, path):
        """Writes a PNG of the whole output through weston-screenshooter and returns its path."""
        folder = tempfile.mkdtemp(prefix="shot-", dir=self.runtime)
        subprocess.run(["weston-screenshooter"], env=self.env(), cwd=folder, check=True, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        shots = glob.glob(os.path.join(folder, "wayland-screenshot-*.png"))
        if len(shots) != 1:
            raise RuntimeError("weston-screenshooter wrote no picture")
        shutil.move(shots[0], path)
        shutil.rmtree(folder, ignore_errors=True)
        return path


class WestonOnX(_Compositor):
    """Weston 10 with its X11 backend: one output, a window as large as the Xvfb screen under it,
    which passes X input on as wl_pointer and wl_keyboard events."""

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="drellion-weston-x-")
        os.chmod(self.runtime, 0o700)
        self.x = VirtualDisplay(*self.size).__enter__()
        env = self.x.env({"XDG_RUNTIME_DIR": self.runtime})
        try:
            # Not --fullscreen: without a window manager nobody answers that request.
            self._start(["weston", "--backend=x11-backend.so", f"--width={self.size[0]}",
                         f"--height={self.size[1]}", f"--socket={self.socket_name}", "--idle-time=0", "--no-config"],
                        env)
        except Exception:
            self.x.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        super().__exit__(*exc)
        self.x.__exit__(*exc)

    def screenshot(self, path):
        """The Xvfb screen, which Weston's window covers."""
        return self.x.screenshot(path)

    def xdotool(self, *args):
        """Input on Weston's window, through the X server under it."""
        return self.x.xdotool(*args)


class Sway(_Compositor):
    """sway 1.7 (wlroots 0.15) headless with the pixman renderer, `outputs` outputs side by side."""

    # sway takes the first free name itself, and its runtime folder is its own.
    socket_name = "wayland-1"
    # The headless outputs scan any client buffer out directly. A screenshot makes sway compose
    # the output instead, into a buffer whose age counts composed frames only: the damage of the
    # frames scanned out meanwhile is lost, and a window unchanged since (a black window, a held
    # loading screen) reads back as what that buffer held before, the desk's grey. With every
    # frame composed, the screenshot shows what sway shows.
    command = ["sway", "-D", "noscanout"]

    def __init__(self, width=1280, height=1024, outputs=1):
        super().__init__(width, height)
        self.outputs = outputs
        self.keyboard = None

    def __enter__(self):
        self.runtime = tempfile.mkdtemp(prefix="drellion-sway-")
        os.chmod(self.runtime, 0o700)
        as_root = os.geteuid() == 0
        if as_root:
            os.chown(self.runtime, NOBODY, NOBODY)
        config = os.path.join(self.runtime, "config")
        with open(config, "w") as out:
            out.write("xwayland disable\n")
            for number in range(1, self.outputs + 1):
                x = (number - 1) * self.size[0]
                out.write(f"output HEADLESS-{number} resolution {self.size[0]}x{self.size[1]} position {x},0\n")
        os.chmod(config, 0o644)
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime, HOME=self.runtime,
                   WLR_BACKENDS="headless", WLR_RENDERER="pixman", WLR_LIBINPUT_NO_DEVICES="1",
                   WLR_HEADLESS_OUTPUTS=str(self.outputs))
        env.pop("DISPLAY", None)
        env.pop("WAYLAND_DISPLAY", None)

        self._start([*self.command, "--config", config], env, preexec=_as_nobody if as_root else None)
        return self

    def __exit__(self, *exc):
        self.release_keyboard()
        super().__exit__(*exc)

    def screenshot(self, path):
        """Writes a PNG of every output with grim and returns its path."""
        subprocess.run(["grim", path], env=self.env(), check=True, timeout=30)
        return path

    def plug_keyboard(self):
        """A virtual keyboard that stays plugged in until the test ends: a seat without any
        keyboard gives clients no wl_keyboard, and a keyboard that comes with a key is gone
        before a client could ask for it."""
        self.keyboard = subprocess.Popen(["wtype", "-s", "3600000", "-k", "Shift_L"], env=self.env())

    def release_keyboard(self):
        if self.keyboard and self.keyboard.poll() is None:
            self.keyboard.kill()
            self.keyboard.wait(timeout=10)

    def swaymsg(self, *args):
        """Runs swaymsg against this sway (its IPC socket is in the runtime folder) and returns
        its output."""
        sockets = glob.glob(os.path.join(self.runtime, f"sway-ipc.*.{self.process.pid}.sock"))
        return subprocess.run(["swaymsg", "-s", sockets[0], *args], env=self.env(), check=True, timeout=30,
                              capture_output=True, text=True).stdout

    def type_key(self, key):
        """Presses and releases one key (an XKB keysym name) on a virtual keyboard."""
        subprocess.run(["wtype", "-k", key], env=self.env(), check=True, timeout=30)


class NestedSway(Sway):
    """sway with its wayland backend inside a headless sway: each of its `outputs` outputs is a
    window of the outer sway, and closing that window there takes the output away, as an
    unplugged monitor (sway 1.7's headless outputs cannot be disabled). Clients connect to the
    inner one."""

    socket_name = "wayland-2"
    log_name = "inner-compositor.log"

    def __init__(self, outputs=2):
        super().__init__(640, 480, outputs)
        self.outer = None

    def __enter__(self):
        self.outer = Sway(640, 480).__enter__()
        self.runtime = self.outer.runtime  # the inner sway takes the next socket in the same folder
        config = os.path.join(self.runtime, "inner-config")
        with open(config, "w") as out:
            out.write("xwayland disable\n")
        os.chmod(config, 0o644)
        env = self.outer.env({"HOME": self.runtime, "WLR_BACKENDS": "wayland", "WLR_RENDERER": "pixman",
                              "WLR_LIBINPUT_NO_DEVICES": "1", "WLR_WL_OUTPUTS": str(self.outputs)})
        try:
            self._start([*self.command, "--config", config], env, preexec=_as_nobody if os.geteuid() == 0 else None)
        except Exception:
            self.outer.__exit__(None, None, None)
            raise
        return self

    def __exit__(self, *exc):
        if self.process and self.process.poll() is None:
            self.process.terminate()
            self.process.wait(timeout=10)
        if self.log:
            self.log.close()
        self.outer.__exit__(*exc)

    def unplug(self, output):
        """Takes the output named `output` ("WL-2") away: its window in the outer sway closes."""
        self.outer.swaymsg(f'[title="wlroots - {output}"] kill')
