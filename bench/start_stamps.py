"""The start benchmarks' view into the show: bench/show/start_stamps.c, built with cc and
preloaded, notes when the loading screen went to the display, when the GL context was first
current and when the first swaps came (CLOCK_MONOTONIC, as Python's time.monotonic)."""
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def build_stamps(folder):
    """The preload library, built into `folder`."""
    library = os.path.join(folder, "start_stamps.so")
    subprocess.run(["cc", "-shared", "-fPIC", "-O2", "-o", library, os.path.join(HERE, "show", "start_stamps.c"),
                    "-ldl"], check=True)
    return library


def read_stamps(log, cpu=False):
    """The stamps written so far: [(step, seconds)] in their order; with `cpu` the seconds are
    the CPU time the show's main thread had used by then."""
    if not os.path.exists(log):
        return []
    with open(log) as file:
        return [(fields[0], float(fields[2] if cpu else fields[1]))
                for fields in (line.split() for line in file if line.strip())]


def start_times(stamps):
    """(loading screen, GL context, first tunnel frame) in seconds, each None until it came. The
    loading screen is the image put before GL; where none was put (a visual without 32-bit
    pixels), the first swap is the loading screen drawn with GL and the second the tunnel."""
    image = next((at for step, at in stamps if step == "image"), None)
    context = next((at for step, at in stamps if step == "context"), None)
    swaps = [at for step, at in stamps if step == "swap"]
    if image is not None:
        return image, context, swaps[0] if swaps else None
    return (swaps[0] if swaps else None), context, (swaps[1] if len(swaps) > 1 else None)
