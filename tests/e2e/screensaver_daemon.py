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

from harness import activate_daemon, seconds_until_end

USER = "nobody"  # the ordinary user the daemon runs as when the tests run as root
# Where the settings app finds each hack's description (the controls of its settings pane).
HACK_CONFIG_DIR = "/usr/share/xscreensaver/config"
# Our hack's description, as the package installs it into HACK_CONFIG_DIR.
HACK_CONFIG = os.path.join(os.path.dirname(__file__), "..", "..", "packaging", "xscreensaver", "drellion.xml")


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
    """The daemon on `display`, with `binary --root` (and `options`) as its only hack; stopped
    on exit. Hacks run at the niceness `nice` (the daemon's own default is 10). `saved` is the
    body of the settings file the saver's own dialog would have saved, if any."""

    def __init__(self, display, binary, fade=True, nice=10, options="", saved=None):
        self.display = display
        self.binary = os.path.realpath(binary)
        self.fade = fade
        self.nice = nice
        self.options = options
        self.saved = saved
        self.home = None
        self.process = None
        self.user = pwd.getpwnam(USER) if os.getuid() == 0 else None

    def __enter__(self):
        self.home = tempfile.mkdtemp(prefix="drellion-xss-")
        with open(os.path.join(self.home, ".xscreensaver"), "w") as settings:
            fade = "True" if self.fade else "False"
            settings.write(f"mode: one\nselected: 0\ntimeout: 0:30:00\nlock: False\nsplash: False\n"
                           f"fade: {fade}\nunfade: {fade}\nnice: {self.nice}\n"
                           f"programs: GL: {self.binary} --root {self.options}\\n\\\n\n")
        if self.saved is not None:
            os.makedirs(self.data_dir())
            with open(os.path.join(self.data_dir(), "Hollowvane-2007.set"), "wb") as file:
                file.write(("[Adjustment_Form_Section]\r\n" + self.saved).encode())
        # The settings pane's description of our hack, for the settings app (start_settings_app).
        os.makedirs(os.path.join(self.home, "hack-config"))
        shutil.copy(HACK_CONFIG, os.path.join(self.home, "hack-config", "drellion.xml"))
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

    def start_settings_app(self, output):
        """Starts xscreensaver-settings as start_as_user does, finding our hack's settings pane
        (the controls drellion.xml describes): as root, the app gets a private view of the
        folder of descriptions with ours in it, so nothing is installed. (None, why) when that
        cannot be done here, else (the app's process, None)."""
        ours = os.path.join(self.home, "hack-config")
        if not self.user:
            if not os.path.exists(os.path.join(HACK_CONFIG_DIR, "drellion.xml")):
                return None, f"drellion.xml is not installed in {HACK_CONFIG_DIR}"
            return self.start_as_user(["xscreensaver-settings"], output), None
        private = ["unshare", "--mount", "--propagation", "private"]
        probe = subprocess.run([*private, "mount", "--bind", ours, HACK_CONFIG_DIR], capture_output=True, text=True)
        if probe.returncode != 0:
            return None, f"no private mount of {HACK_CONFIG_DIR}: {probe.stderr.strip()}"
        user = f"--reuid={self.user.pw_uid} --regid={self.user.pw_gid} --clear-groups"
        command = [*private, "sh", "-c",
                   f'mount --bind "$0" {HACK_CONFIG_DIR} && exec setpriv {user} xscreensaver-settings', ours]
        return subprocess.Popen(command, env=self.env(), cwd=self.home, stdin=subprocess.DEVNULL, stdout=output,
                                stderr=output), None

    def programs(self):
        """The hack command lines in the daemon's settings file, as the settings app saves them."""
        with open(os.path.join(self.home, ".xscreensaver")) as settings:
            text = settings.read()
        block = text.split("programs:", 1)[1].split("\n\n", 1)[0]
        # A backslash ends each physical line; the app wraps a long entry over several of them,
        # and a literal "\n" ends each entry.
        joined = block.replace("\\\n", " ")
        return [" ".join(entry.split()) for entry in joined.split("\\n") if entry.strip()]

    def data_dir(self):
        return os.path.join(self.home, ".config", "drellion")

    def command(self, *args):
        """Runs xscreensaver-command; true when the daemon answered."""
        result = subprocess.run(["xscreensaver-command", *args], env=self.env(), preexec_fn=self.as_user,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=30)
        return result.returncode == 0

    def activate(self, timeout=20):
        """Blanks the screen once the daemon answers; the hack's pid once it runs, or None."""
        return activate_daemon(lambda: self.command("-activate"), self.hack_pids, timeout)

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
