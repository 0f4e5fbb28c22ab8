"""Where a starting show is, seen from outside its process: its own code runs (it catches
SIGTERM), the GL driver loads (the GL vendor library is mapped), the pictures go up (the track
is written just before them)."""
import os
import signal

from harness import run_folder_name

# The phases before the tunnel, in their order.
LOADING_PHASES = ("start", "driver load", "upload")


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


def in_phase(pid, phase, data_dir):
    """True once the show in process `pid` (its files under `data_dir`) reached `phase`, one of
    LOADING_PHASES. The driver's load takes some 0.1 s on an idle machine, so it is seen as it
    begins; the upload takes longer."""
    if phase == "start":
        return catches_stop_signals(pid)
    if phase == "driver load":
        return maps(pid, "libGLX_mesa")
    return os.path.exists(os.path.join(data_dir, run_folder_name(pid), "track.mus"))
