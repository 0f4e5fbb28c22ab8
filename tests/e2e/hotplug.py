"""Monitors plugged in, unplugged and moved with xrandr on Xorg's dummy driver while a show
runs, and what the show's windows look like afterwards: shared by the hot-plug test and its
benchmark."""
import json
import re
import subprocess
import time

_CHILD = re.compile(r"^\s*0x[0-9a-f]+ (\(has no name\)|\"(.*)\"):.*?\s(\d+)x(\d+)\+(-?\d+)\+(-?\d+)\s")


def xrandr(display, *args):
    """Runs xrandr on the display (raises when it fails)."""
    subprocess.run(["xrandr", *args], env=display.env(), check=True, timeout=30,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def screen_size(display):
    """(width, height) of the screen now."""
    out = subprocess.run(["xdpyinfo"], env=display.env(), capture_output=True, text=True, timeout=30).stdout
    match = re.search(r"dimensions:\s+(\d+)x(\d+) pixels", out)
    return (int(match.group(1)), int(match.group(2))) if match else None


def show_windows(display, title):
    """The show's windows on the root, mapped or not: (the GL window's (x, y, width, height)
    or None, a sorted list of the unnamed black windows' rectangles)."""
    out = subprocess.run(["xwininfo", "-root", "-children"], env=display.env(), capture_output=True, text=True,
                         timeout=30).stdout
    gl, black = None, []
    for line in out.splitlines():
        match = _CHILD.match(line)
        if not match:
            continue
        rect = tuple(int(match.group(i)) for i in (5, 6, 3, 4))
        if match.group(2) == title:
            gl = rect
        elif match.group(1) == "(has no name)":
            black.append(rect)
    return gl, sorted(black)


def seconds_until(predicate, timeout, step=0.01):
    """Seconds until predicate() holds, polled every `step`; None when the time is up first."""
    start = time.monotonic()
    while time.monotonic() - start < timeout:
        if predicate():
            return time.monotonic() - start
        time.sleep(step)
    return None


# The arrangements the tests and the benchmark go through: the xrandr arguments, the screen's
# size afterwards and, with the tunnel on the primary (left or top) monitor, the black windows.
OFF = (("--output", "DUMMY1", "--off"), (1280, 1024), [])
ON_RIGHT = (("--output", "DUMMY1", "--mode", "1280x1024_60", "--right-of", "DUMMY0"), (2560, 1024),
            [(1280, 0, 1280, 1024)])
BELOW = (("--output", "DUMMY1", "--below", "DUMMY0"), (1280, 2048), [(0, 1024, 1280, 1024)])


def sway_windows(sway, pid):
    """{active output name: how many windows of process `pid` it shows} on a sway."""
    tree = json.loads(sway.swaymsg("-t", "get_tree", "-r"))

    def count(node):
        own = 1 if node.get("pid") == pid else 0
        return own + sum(count(child) for child in node.get("nodes", []) + node.get("floating_nodes", []))

    return {output["name"]: count(output) for output in tree.get("nodes", [])
            if output.get("type") == "output" and output.get("active", True) and output["name"] != "__i3"}


def sway_laid_out(sway, pid):
    """True when every active output of the sway shows exactly one window of process `pid`."""
    windows = sway_windows(sway, pid)
    return bool(windows) and all(count == 1 for count in windows.values())
