"""Screenshots fast enough to catch a screen that stands for a fraction of a second: the root
window dumped with xwd (no compression) and compared with a reference on a grid of points in
Python, instead of a PNG written and compared by ImageMagick each time."""
import os
import subprocess

GRID = 48  # points across and down


def _grid(path):
    """The grey values (0..1) of a GRID × GRID lattice of points of an XWD file."""
    with open(path, "rb") as file:
        data = file.read()
    field = [int.from_bytes(data[i * 4:i * 4 + 4], "big") for i in range(25)]
    header_size, width, height = field[0], field[4], field[5]
    byte_order, bits_per_pixel, bytes_per_line = field[7], field[11], field[12]
    masks, colours = field[14:17], field[19]
    if bits_per_pixel not in (24, 32):
        raise ValueError(f"{path}: {bits_per_pixel} bits per pixel")
    start = header_size + colours * 12
    size = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    values = []
    for row in range(GRID):
        y = (2 * row + 1) * height // (2 * GRID)
        for column in range(GRID):
            x = (2 * column + 1) * width // (2 * GRID)
            at = start + y * bytes_per_line + x * size
            pixel = int.from_bytes(data[at:at + size], order)
            grey = 0.0
            for mask in masks:
                shift = (mask & -mask).bit_length() - 1
                grey += ((pixel & mask) >> shift) / (mask >> shift)
            values.append(grey / 3)
    return values


def dump(display, path):
    """The root window of `display` as an XWD file."""
    subprocess.run(["xwd", "-root", "-silent", "-display", display, "-out", path], check=True, timeout=30)
    return path


class QuickMatch:
    """Tells whether a screen dump shows the picture `reference` (a PNG of the screen's size)."""

    def __init__(self, reference, scratch):
        self.scratch = scratch
        xwd = os.path.join(scratch, "quick-reference.xwd")
        subprocess.run(["convert", reference, "-depth", "8", "-type", "TrueColor", xwd], check=True)
        self.reference = _grid(xwd)

    def difference(self, path):
        """Mean absolute difference of the grey values on the grid, 0..1."""
        values = _grid(path)
        return sum(abs(a - b) for a, b in zip(values, self.reference)) / len(values)
