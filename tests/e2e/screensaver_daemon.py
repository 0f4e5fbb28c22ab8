"""XScreenSaver's daemon as the host of the show: a private home with a settings file that
runs only our hack, the daemon started as an ordinary user (it will not run hacks as root),
activation and deactivation through xscreensaver-command, and the hack's process found and
timed through a pidfd."""
import os
import pwd
import shutil
import subprocess
import tempfile
import time

from harness import seconds_until_end

USER = "nobody"  # the ordinary user the daemon runs as when the tests run as root


def missing(binary):
    """Why the daemon cannot host `binary` here, or None."""
    for tool in ("xscreensaver", "xscreensaver-command"):
        if not shutil.which(tool):
            return f"{tool} is not installed"
    if os.getuid() == 0:
        try:
            pwd.getpwnam(USER)
        except KeyError:
            return f"there is no user {USER} to run the daemon as"
        # Every folder above the binary must let that user in.
        path = os.path.realpath(binary)
        while path != "/":
            if not os.stat(path).st_mode & 0o001:
                return f"{USER} cannot reach {path}"
            path = os.path.dirname(path)
    return None


class ScreenSaverDaemon:
    """The daemon on `display`, with `binary --root` as its only hack; stopped on exit. Hacks
    run at the niceness `nice` (the daemon's own default is 10)."""

    def __init__(self, display, binary, fade=True, nice=10):
        self.display = display
        self.binary = os.path.realpath(binary)
        self.fade = fade
        self.nice = nice
        self.home = None
        self.process = None
        self.user = pwd.getpwnam(USER) if os.getuid() == 0 else None

    def __enter__(self):
        self.home = tempfile.mkdtemp(prefix="drellion-xss-")
        with open(os.path.join(self.home, ".xscreensaver"), "w") as settings:
            fade = "True" if self.fade else "False"
            settings.write(f"mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nsplash: False\n"
                           f"fade: {fade}\nunfade: {fade}\nnice: {self.nice}\n"
                           f"programs: GL: {self.binary} --root \\n\\\n\n")
        if self.user:
            for folder, _, files in os.walk(self.home):
                for name in [folder] + [os.path.join(folder, name) for name in files]:
                    os.chown(name, self.user.pw_uid, self.user.pw_gid)
        self.process = subprocess.Popen(["xscreensaver", "-no-splash"], env=self.env(), cwd=self.home,
                                        preexec_fn=self.as_user, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return self

    def __exit__(self, *exc):
        if self.process:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        for pid in self.hack_pids():
            os.kill(pid, 9)
        shutil.rmtree(self.home, ignore_errors=True)

    def as_user(self):
        if self.user:
            os.setgid(self.user.pw_gid)
            os.setgroups([])
            os.setuid(self.user.pw_uid)

    def env(self):
        env = self.display.env(dict(HOME=self.home))
        for name in ("XDG_CONFIG_HOME", "SDL_AUDIODRIVER"):
            env.pop(name, None)  # the hack's data folder is the daemon's home's, its audio the system's
        if self.user:
            env.update(USER=USER, LOGNAME=USER)
        return env

    def start_as_user(self, command, output):
        """Starts `command` on the display as the daemon's user, in its home; its output and its
        children's go to the open file `output`."""
        return subprocess.Popen(command, env=self.env(), cwd=self.home, preexec_fn=self.as_user,
                                stdin=subprocess.DEVNULL, stdout=output, stderr=output)

    def data_dir(self):
        return os.path.join(self.home, ".config", "drellion")

    def command(self, *args):
        """Runs xscreensaver-command; true when the daemon answered."""
        result = subprocess.run(["xscreensaver-command", *args], env=self.env(), preexec_fn=self.as_user,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return result.returncode == 0

    def activate(self, timeout=20):
        """Blanks the screen once the daemon answers; the hack's pid once it runs, or None."""
        deadline = time.monotonic() + timeout
        while not self.command("-activate"):
            if time.monotonic() > deadline:
                return None
            time.sleep(0.2)
        while time.monotonic() < deadline:
            pids = self.hack_pids()
            if pids:
                return pids[0]
            time.sleep(0.02)
        return None

    def hack_pids(self):
        """The processes running our binary."""
        pids = []
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    if os.readlink(f"/proc/{entry}/exe") == self.binary:
                        pids.append(int(entry))
                except OSError:
                    pass
        return pids

    def deactivate_and_time(self, pid, timeout=10):
        """Deactivates and returns the seconds until process `pid` ended (None: still running)."""
        commands = []
        ended = seconds_until_end(pid, lambda: commands.append(subprocess.Popen(
            ["xscreensaver-command", "-deactivate"], env=self.env(), preexec_fn=self.as_user,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)), timeout)
        commands[0].wait(timeout=30)
        return ended
