"""MATE's screen saver as the host of the show: the package's pieces MATE reads (its screen-saver
entry and the hack link it names) laid over /usr in a private mount namespace, so nothing is
installed; a private home whose settings pick our entry; the daemon and its preferences started
as an ordinary user (it will not run hacks as root) in a session bus of their own."""
import os
import pwd
import shutil
import signal
import subprocess
import tempfile
import time

from harness import activate_daemon

USER = "nobody"  # the ordinary user the programs run as
HERE = os.path.dirname(os.path.abspath(__file__))
# The screen-saver entry, as the package installs it into /usr/share/applications/screensavers.
ENTRY = os.path.join(HERE, "..", "..", "packaging", "linux", "drellion-screensaver.desktop")
# The entry's id in MATE's menu of screen savers (its folder, a dash, its name), which the
# preferences write into the themes setting and the daemon looks up.
THEME = "screensavers-drellion"
TOOLS = ("mate-screensaver", "mate-screensaver-command", "mate-screensaver-preferences", "dbus-run-session",
         "unshare", "nsenter", "setpriv")


def stage(binary):
    """A folder holding usr/ as the package lays it out for MATE: the program (a link to
    `binary`), the hack link to it, and the screen-saver entry. The caller removes it."""
    root = tempfile.mkdtemp(prefix="drellion-mate-usr-")
    os.chmod(root, 0o755)
    for folder in ("usr/bin", "usr/libexec/xscreensaver", "usr/share/applications/screensavers"):
        os.makedirs(os.path.join(root, folder))
    for folder, _, _ in os.walk(root):
        os.chmod(folder, 0o755)  # the user reads /usr through these
    os.symlink(os.path.realpath(binary), os.path.join(root, "usr/bin/drellion"))
    os.symlink("../../bin/drellion", os.path.join(root, "usr/libexec/xscreensaver/drellion"))
    shutil.copy(ENTRY, os.path.join(root, "usr/share/applications/screensavers/drellion.desktop"))
    os.chmod(os.path.join(root, "usr/share/applications/screensavers/drellion.desktop"), 0o644)
    return root


def overlay_command(root):
    """The shell command that lays `root`/usr over /usr in the current mount namespace."""
    return f'mount -t overlay overlay -o "lowerdir={root}/usr:/usr" /usr'


def missing(binary):
    """Why MATE's screen saver cannot host `binary` here, or None."""
    for tool in TOOLS:
        if not shutil.which(tool):
            return f"{tool} is not installed"
    if os.getuid() != 0:
        return "laying the package over /usr in a private mount namespace needs root"
    try:
        pwd.getpwnam(USER)
    except KeyError:
        return f"there is no user {USER} to run MATE's screen saver as"
    path = os.path.realpath(binary)
    while path != "/":
        if not os.stat(path).st_mode & 0o001:
            return f"{USER} cannot reach {path}"
        path = os.path.dirname(path)
    root = stage(binary)
    try:
        probe = subprocess.run(["unshare", "--mount", "--propagation", "private", "sh", "-c",
                                overlay_command(root) + " && test -x /usr/libexec/xscreensaver/drellion"],
                               capture_output=True, text=True, timeout=30)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    if probe.returncode != 0:
        return f"no overlay of /usr in a private mount namespace: {probe.stderr.strip()}"
    return None


def parent(pid):
    """The parent of process `pid`, or 0 when it is gone."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            return int(stat.read().rsplit(")", 1)[1].split()[1])
    except (OSError, ValueError, IndexError):
        return 0


def program(pid):
    """The file name of the program process `pid` runs, or "" when it is gone."""
    try:
        return os.path.basename(os.readlink(f"/proc/{pid}/exe"))
    except OSError:
        return ""


def children(pid):
    """The processes whose parent is `pid`."""
    return [int(entry) for entry in os.listdir("/proc") if entry.isdigit() and parent(int(entry)) == pid]


def stop(process):
    """Ends `process` (SIGTERM, then SIGKILL after 10 s) and waits for it."""
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def descends_from(pid, ancestors):
    """True when process `pid` is one of `ancestors` or a descendant of one."""
    while pid > 1:
        if pid in ancestors:
            return True
        pid = parent(pid)
    return False


class MateSession:
    """A session of `USER` on `display` with MATE's screen saver: the package laid over /usr, a
    private home whose settings (GSettings' key file) are `settings`, a session bus, and the daemon
    (mate-screensaver --no-daemon) with its debug log in the home. Everything ends on exit."""

    def __init__(self, display, binary, settings):
        self.display = display
        self.binary = os.path.realpath(binary)
        self.settings = settings
        self.user = pwd.getpwnam(USER)
        self.root = None
        self.home = None
        self.session = None
        self.started = []

    def __enter__(self):
        self.root = stage(self.binary)
        self.home = tempfile.mkdtemp(prefix="drellion-mate-home-")
        os.makedirs(os.path.join(self.home, ".config", "glib-2.0", "settings"))
        with open(self.settings_file(), "w") as file:
            file.write("[org/mate/screensaver]\n" + "".join(f"{key}={value}\n" for key, value in self.settings.items()))
        for folder, _, files in os.walk(self.home):
            for name in [folder] + [os.path.join(folder, name) for name in files]:
                os.chown(name, self.user.pw_uid, self.user.pw_gid)
        bus_file = os.path.join(self.home, "bus")
        # unshare, sh, setpriv and dbus-run-session replace one another: the pid stays the
        # session's, in the private mount namespace, and the daemon is its child.
        script = (f'{overlay_command(self.root)} && exec setpriv {self.as_user()} dbus-run-session -- '
                  f'sh -c \'echo "$DBUS_SESSION_BUS_ADDRESS" > "$0" && exec mate-screensaver --no-daemon --debug\' '
                  f'"{bus_file}"')
        self.log = open(os.path.join(self.home, "daemon.log"), "w")
        self.session = subprocess.Popen(["unshare", "--mount", "--propagation", "private", "sh", "-c", script],
                                        env=self.env(), cwd=self.home, stdin=subprocess.DEVNULL,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        deadline = time.monotonic() + 30
        while not self.bus_address(bus_file):
            if time.monotonic() > deadline or self.session.poll() is not None:
                raise RuntimeError(f"MATE's session did not start:\n{self.daemon_log()}")
            time.sleep(0.05)
        self.bus = self.bus_address(bus_file)
        return self

    def __exit__(self, *exc):
        for process in self.started:
            stop(process)
        if self.session:
            # The daemon's end ends dbus-run-session, which stops the bus it started; ending
            # dbus-run-session itself would leave the bus running.
            for pid in children(self.session.pid):
                if program(pid) == "mate-screensaver":
                    os.kill(pid, signal.SIGTERM)
            try:
                self.session.wait(timeout=10)
            except subprocess.TimeoutExpired:
                stop(self.session)
            for pid in children(self.session.pid):  # only when the session had to be killed
                os.kill(pid, signal.SIGKILL)
            self.log.close()
        for pid in self.hack_pids():
            os.kill(pid, signal.SIGKILL)
        shutil.rmtree(self.home, ignore_errors=True)
        shutil.rmtree(self.root, ignore_errors=True)

    def as_user(self):
        return f"--reuid={self.user.pw_uid} --regid={self.user.pw_gid} --clear-groups"

    def settings_file(self):
        return os.path.join(self.home, ".config", "glib-2.0", "settings", "keyfile")

    @staticmethod
    def bus_address(path):
        try:
            with open(path) as file:
                text = file.read()
        except OSError:
            return ""
        return text.strip() if text.endswith("\n") else ""

    def env(self):
        env = self.display.env(dict(HOME=self.home, USER=USER, LOGNAME=USER, GSETTINGS_BACKEND="keyfile",
                                    XDG_CURRENT_DESKTOP="MATE",
                                    NO_AT_BRIDGE="1"))  # no accessibility bus left behind
        for name in ("XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_DATA_DIRS", "XDG_RUNTIME_DIR", "SDL_AUDIODRIVER",
                     "DBUS_SESSION_BUS_ADDRESS"):
            env.pop(name, None)
        if self.session:
            env["DBUS_SESSION_BUS_ADDRESS"] = self.bus
        return env

    def run_in_session(self, command, **options):
        """Starts `command` as the user, in the session's mount namespace and on its bus."""
        return subprocess.Popen(["nsenter", f"--mount=/proc/{self.session.pid}/ns/mnt", "setpriv",
                                 *self.as_user().split(), *command], env=self.env(), cwd=self.home,
                                stdin=subprocess.DEVNULL, **options)

    def start_preferences(self):
        """Starts mate-screensaver-preferences; its process (nsenter and setpriv replace
        themselves by it)."""
        process = self.run_in_session(["mate-screensaver-preferences"], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        self.started.append(process)
        return process

    def command(self, *args):
        """Runs mate-screensaver-command; true when the daemon answered."""
        process = self.run_in_session(["mate-screensaver-command", *args], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL)
        return process.wait(timeout=30) == 0

    def activate(self, timeout=30):
        """Activates once the daemon answers; the hack's pid once it runs, or None."""
        return activate_daemon(lambda: self.command("--activate"), self.hack_pids, timeout)

    def hack_pids(self, ancestors=None):
        """The processes running our binary started by the session (or by `ancestors`)."""
        ancestors = ancestors or {process.pid for process in self.started + [self.session] if process}
        pids = []
        for entry in os.listdir("/proc"):
            if entry.isdigit():
                try:
                    if os.readlink(f"/proc/{entry}/exe") == self.binary and descends_from(int(entry), ancestors):
                        pids.append(int(entry))
                except OSError:
                    pass
        return pids

    def settings_text(self):
        with open(self.settings_file()) as file:
            return file.read()

    def data_dir(self):
        """The hack's data folder: the daemon passes HOME and no XDG_CONFIG_HOME."""
        return os.path.join(self.home, ".config", "drellion")

    def daemon_log(self):
        self.log.flush()
        with open(os.path.join(self.home, "daemon.log")) as file:
            return file.read()
