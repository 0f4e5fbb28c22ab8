"""Screens sampled every few milliseconds while a show starts, and what each one shows: the
desk it covers, black, the loading screen or the tunnel. On X the rows are read straight from
the server (XGetImage through ctypes, no process and no file per screen); on Wayland each screen
is a grim capture in PPM."""
import ctypes
import ctypes.util
import subprocess
import time

GRID = 32  # points across and down
# A point this close to black (0..1 per channel) is black.
BLACK_AT_MOST = 3 / 255


class _XImage(ctypes.Structure):
    """The head of Xlib's XImage, as far as the pixels go."""
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong)]


def _channel(pixel, mask):
    """The channel of `mask` in `pixel`, 0..1."""
    shift = (mask & -mask).bit_length() - 1
    return ((pixel & mask) >> shift) / (mask >> shift)


class XScreen:
    """The root window of an X display."""

    ALL_PLANES = 0xFFFFFFFF
    Z_PIXMAP = 2

    def __init__(self, display_name, width, height):
        self.x = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XDefaultRootWindow.restype = ctypes.c_ulong
        self.x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.x.XGetImage.restype = ctypes.POINTER(_XImage)
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XDestroyImage.argtypes = [ctypes.POINTER(_XImage)]
        self.x.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.x.XOpenDisplay(display_name.encode())
        if not self.display:
            raise RuntimeError(f"cannot open {display_name}")
        self.root = self.x.XDefaultRootWindow(self.display)
        self.width, self.height = width, height

    def close(self):
        self.x.XCloseDisplay(self.display)

    def row(self, y):
        """Row `y` of the screen as raw pixel bytes (the server's layout, 32 bits a pixel)."""
        image = self.x.XGetImage(self.display, self.root, 0, y, self.width, 1, self.ALL_PLANES, self.Z_PIXMAP)
        if not image:
            raise RuntimeError("XGetImage failed")
        line = ctypes.string_at(image.contents.data, image.contents.bytes_per_line)
        self.x.XDestroyImage(image)
        return line

    def sample(self):
        """The screen as GRID × GRID (r, g, b) points, rows top first: GRID one-pixel rows,
        each read in a request of its own (the whole screen at once takes the server some
        100 ms)."""
        points = []
        for row in range(GRID):
            y = (2 * row + 1) * self.height // (2 * GRID)
            image = self.x.XGetImage(self.display, self.root, 0, y, self.width, 1, self.ALL_PLANES, self.Z_PIXMAP)
            if not image:
                raise RuntimeError("XGetImage failed")
            head = image.contents
            size = head.bits_per_pixel // 8
            order = "little" if head.byte_order == 0 else "big"
            line = ctypes.string_at(head.data, head.bytes_per_line)
            for column in range(GRID):
                x = (2 * column + 1) * self.width // (2 * GRID)
                pixel = int.from_bytes(line[x * size:x * size + size], order)
                points.append((_channel(pixel, head.red_mask), _channel(pixel, head.green_mask),
                               _channel(pixel, head.blue_mask)))
            self.x.XDestroyImage(image)
        return points


class WaylandScreen:
    """Every output of a wlroots compositor through grim, in PPM (no compression)."""

    def __init__(self, env):
        self.env = env

    def close(self):
        pass

    def sample(self):
        data = subprocess.run(["grim", "-t", "ppm", "-"], env=self.env, capture_output=True, check=True,
                              timeout=30).stdout
        # P6\n<width> <height>\n<max>\n then RGB bytes.
        fields, at = [], 0
        while len(fields) < 4:
            while data[at:at + 1].isspace():
                at += 1
            end = at
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[at:end])
            at = end
        at += 1
        width, height = int(fields[1]), int(fields[2])
        points = []
        for row in range(GRID):
            y = (2 * row + 1) * height // (2 * GRID)
            for column in range(GRID):
                x = (2 * column + 1) * width // (2 * GRID)
                offset = at + (y * width + x) * 3
                points.append(tuple(value / 255 for value in data[offset:offset + 3]))
        return points


def reference_points(picture, width, height):
    """A picture stretched (proportions not kept) to width × height, as GRID × GRID points."""
    raw = subprocess.run(["convert", picture, "-resize", f"{width}x{height}!", "-depth", "8", "rgb:-"],
                         capture_output=True, check=True).stdout
    points = []
    for row in range(GRID):
        y = (2 * row + 1) * height // (2 * GRID)
        for column in range(GRID):
            x = (2 * column + 1) * width // (2 * GRID)
            offset = (y * width + x) * 3
            points.append(tuple(value / 255 for value in raw[offset:offset + 3]))
    return points


def difference(a, b):
    """Mean absolute difference of two samples, 0..1."""
    return sum(abs(p - q) for x, y in zip(a, b) for p, q in zip(x, y)) / (3 * len(a))


def black_share(points):
    """The share of points that are black."""
    return sum(1 for point in points if max(point) <= BLACK_AT_MOST) / len(points)


class Classifier:
    """Names what a sample shows: 'desk' (the colour the test painted the screen), 'black',
    'loader' (the loading screen's picture), 'tunnel' (any other picture), 'part-black' (black
    rows beside the desk or the loading screen: a cleared window caught half way) or 'mixed'
    (rows of the desk beside a picture). The rows of an X sample are read one after another, so
    one sample may catch the screen before and after a change. Black rows beside rows of any
    other picture are the tunnel's: its fade-in starts dark, and a dark group of pictures shows
    rows of black then."""

    def __init__(self, desk, loader):
        self.desk = desk
        self.loader = loader

    def _row(self, points):
        """'desk', 'black' or 'picture' for one row of points."""
        if difference(points, [self.desk] * len(points)) < 0.02:
            return "desk"
        if black_share(points) > 0.95:
            return "black"
        return "picture"

    def __call__(self, points):
        rows = [self._row(points[row * GRID:(row + 1) * GRID]) for row in range(GRID)]
        kinds = set(rows)
        if kinds == {"desk"}:
            return "desk"
        if kinds == {"black"}:
            return "black"
        # The rows with a picture, and the loading screen's same rows.
        shown = [point for row, kind in enumerate(rows) if kind == "picture"
                 for point in points[row * GRID:(row + 1) * GRID]]
        loader = [point for row, kind in enumerate(rows) if kind == "picture"
                  for point in self.loader[row * GRID:(row + 1) * GRID]]
        # The loading screen differs from the reference by some 0.005 (the corners' logos, the
        # stretch), the dark start of the tunnel's fade-in by 0.04 or more.
        like_loader = bool(shown) and difference(shown, loader) < 0.02
        if "black" in kinds and ("desk" in kinds or like_loader):
            return "part-black"
        if "desk" in kinds:
            return "mixed"
        return "loader" if like_loader and "black" not in kinds else "tunnel"


def record_start(screen, classify, process, until, timeout):
    """Samples `screen` as fast as it goes from now on, until `until(kinds)` holds for the kinds
    seen, the process ends or `timeout` seconds pass. Returns [(seconds since the call, kind)]
    and the sample of the first screen of each kind."""
    start = time.monotonic()
    frames, first = [], {}
    while time.monotonic() - start < timeout:
        points = screen.sample()
        now = time.monotonic() - start
        kind = classify(points)
        frames.append((now, kind))
        first.setdefault(kind, points)
        if until([k for _, k in frames]) or process.poll() is not None:
            break
    return frames, first


def runs(frames):
    """The frames as runs of one kind: [(kind, first seconds, last seconds, count)]."""
    result = []
    for at, kind in frames:
        if result and result[-1][0] == kind:
            result[-1] = (kind, result[-1][1], at, result[-1][3] + 1)
        else:
            result.append((kind, at, at, 1))
    return result


def describe(frames):
    """One line per run, for the test's output."""
    return "\n".join(f"  {kind:7} {first * 1000:7.1f} .. {last * 1000:7.1f} ms ({count} screens)"
                     for kind, first, last, count in runs(frames))
