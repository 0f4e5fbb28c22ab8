"""Where a starting show is, seen from outside its process: its own code runs (it catches
SIGTERM), it watches for input (its watching thread has taken its name), the GL driver loads
(the GL vendor library is mapped), the pictures go up (the track is written just before them).
Input made before the show watches goes to whichever window has it. A test may also hold
the show's thread in the driver's load or the first upload (fixtures/hold_phase.c, preloaded)
while its other threads go on."""
import os
import shutil
import signal
import tempfile

from harness import run_folder_name

# The phases before the tunnel, in their order; the watching begins just after the start.
LOADING_PHASES = ("start", "watching", "driver load", "upload")
# The name of the thread that watches for input and the host window.
WATCH_THREAD = "drellion-watch"


def catches_stop_signals(pid):
    """True once the saver's own code runs: it catches SIGTERM (before that, while the libraries
    load, neither its signal handlers nor its watch of input are there)."""
    try:
        with open(f"/proc/{pid}/status") as status:
            caught = next(line for line in status if line.startswith("SigCgt:")).split()[1]
    except (OSError, StopIteration):
        return False
    return int(caught, 16) & (1 << (signal.SIGTERM - 1)) != 0


def maps(pid, library):
    """True while process `pid` has `library` mapped."""
    try:
        with open(f"/proc/{pid}/maps") as mapped:
            return library in mapped.read()
    except OSError:
        return False


def has_thread(pid, name):
    """True while process `pid` has a thread called `name`."""
    try:
        for task in os.listdir(f"/proc/{pid}/task"):
            with open(f"/proc/{pid}/task/{task}/comm") as comm:
                if comm.read().strip() == name:
                    return True
    except OSError:
        pass
    return False


def in_phase(pid, phase, data_dir, gl_vendor="libGLX_mesa"):
    """True once the show in process `pid` (its files under `data_dir`) reached `phase`, one of
    LOADING_PHASES. The driver's load takes some 0.1 s on an idle machine, so it is seen as it
    begins, by the GL vendor library `gl_vendor` (libEGL_mesa on Wayland) mapped; the upload
    takes longer."""
    if phase == "start":
        return catches_stop_signals(pid)
    if phase == "watching":
        return has_thread(pid, WATCH_THREAD)
    if phase == "driver load":
        return maps(pid, gl_vendor)
    return os.path.exists(os.path.join(data_dir, run_folder_name(pid), "track.mus"))


# The library that holds the show's thread (built beside the tests; empty when not given).
HOLD_LIBRARY = os.environ.get("DRELLION_HOLD_PHASE", "")


class PhaseHold:
    """Holds the show's thread in `phase`, "driver-load" (inside eglInitialize) or "upload"
    (inside the first glTexSubImage2D), from the start until release(): pass env() to the show."""

    def __init__(self, phase):
        self.phase = phase
        self.folder = tempfile.mkdtemp(prefix="drellion-hold-")
        open(os.path.join(self.folder, phase), "w").close()

    def env(self):
        return {"LD_PRELOAD": HOLD_LIBRARY, "DRELLION_HOLD_DIR": self.folder}

    def held(self):
        """True once the show's thread waits in the phase."""
        return os.path.exists(os.path.join(self.folder, f"held-{self.phase}"))

    def release(self):
        if os.path.exists(os.path.join(self.folder, self.phase)):
            os.remove(os.path.join(self.folder, self.phase))

    def close(self):
        self.release()
        shutil.rmtree(self.folder, ignore_errors=True)
