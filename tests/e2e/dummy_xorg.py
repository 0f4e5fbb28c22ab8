"""Xorg with the dummy video driver: real CRTCs whose gamma ramps read back exactly, two
monitors of 1280 x 1024 side by side, GLX included. Xvfb has one output and reads ramps back
as junk, so the gamma tests use this server."""
import ctypes
import ctypes.util
import os
import shutil
import subprocess
import tempfile

from harness import VirtualDisplay, start_server

CONFIG = """
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 2560 1024
    EndSubSection
EndSection
"""

MODE = ["1280x1024_60", "108.00", "1280", "1328", "1440", "1688", "1024", "1025", "1028", "1066", "+hsync", "+vsync"]


def available():
    """Whether this machine can start the server (the driver is there and we may run Xorg)."""
    return (shutil.which("Xorg") is not None and os.path.exists("/usr/lib/xorg/modules/drivers/dummy_drv.so")
            and os.geteuid() == 0)


class _Gamma(ctypes.Structure):
    _fields_ = [("size", ctypes.c_int), ("red", ctypes.POINTER(ctypes.c_ushort)),
                ("green", ctypes.POINTER(ctypes.c_ushort)), ("blue", ctypes.POINTER(ctypes.c_ushort))]


class _Resources(ctypes.Structure):
    _fields_ = [("timestamp", ctypes.c_ulong), ("config_timestamp", ctypes.c_ulong), ("ncrtc", ctypes.c_int),
                ("crtcs", ctypes.POINTER(ctypes.c_ulong))]


class DummyXorg(VirtualDisplay):
    """The server on a free display number with two active outputs, stopped when the test ends."""

    def __enter__(self):
        self.folder = tempfile.mkdtemp(prefix="drellion-xorg-")
        config = os.path.join(self.folder, "xorg.conf")
        with open(config, "w") as out:
            out.write(CONFIG)
        os.mkdir(os.path.join(self.folder, "conf.d"))
        self.process, self.display = start_server(
            ["Xorg", "-config", config, "-configdir", os.path.join(self.folder, "conf.d"), "-noreset",
             "-nolisten", "tcp", "-logfile", os.path.join(self.folder, "xorg.log")])
        self._two_outputs()
        self._open_xlib()
        return self

    def __exit__(self, *exc):
        if getattr(self, "handle", None):
            self.xlib.XCloseDisplay(self.handle)
        super().__exit__(*exc)
        shutil.rmtree(self.folder, ignore_errors=True)

    def _xrandr(self, *args):
        subprocess.run(["xrandr", *args], env=self.env(), check=True, timeout=30,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def _two_outputs(self):
        self._xrandr("--newmode", *MODE)
        for output in ("DUMMY0", "DUMMY1"):
            self._xrandr("--addmode", output, MODE[0])
        self._xrandr("--output", "DUMMY0", "--mode", MODE[0], "--output", "DUMMY1", "--mode", MODE[0],
                     "--right-of", "DUMMY0")

    def _open_xlib(self):
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xrandr = ctypes.CDLL(ctypes.util.find_library("Xrandr"))
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xrandr.XRRGetScreenResourcesCurrent.restype = ctypes.POINTER(_Resources)
        self.xrandr.XRRGetScreenResourcesCurrent.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xrandr.XRRFreeScreenResources.argtypes = [ctypes.POINTER(_Resources)]
        self.xrandr.XRRGetCrtcGamma.restype = ctypes.POINTER(_Gamma)
        self.xrandr.XRRGetCrtcGamma.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xrandr.XRRAllocGamma.restype = ctypes.POINTER(_Gamma)
        self.xrandr.XRRAllocGamma.argtypes = [ctypes.c_int]
        self.xrandr.XRRSetCrtcGamma.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(_Gamma)]
        self.xrandr.XRRFreeGamma.argtypes = [ctypes.POINTER(_Gamma)]
        self.handle = self.xlib.XOpenDisplay(self.display.encode())

    def crtcs(self):
        """The ids of the screen's CRTCs."""
        resources = self.xrandr.XRRGetScreenResourcesCurrent(self.handle, self.xlib.XDefaultRootWindow(self.handle))
        ids = [resources.contents.crtcs[i] for i in range(resources.contents.ncrtc)]
        self.xrandr.XRRFreeScreenResources(resources)
        return ids

    def ramp(self, crtc):
        """(red, green, blue) of one CRTC, each a tuple of its entries."""
        self.xlib.XSync(self.handle, 0)
        gamma = self.xrandr.XRRGetCrtcGamma(self.handle, crtc)
        g = gamma.contents
        ramp = tuple(tuple(channel[i] for i in range(g.size)) for channel in (g.red, g.green, g.blue))
        self.xrandr.XRRFreeGamma(gamma)
        return ramp

    def set_ramp(self, crtc, ramp):
        size = len(ramp[0])
        gamma = self.xrandr.XRRAllocGamma(size)
        for channel, values in zip((gamma.contents.red, gamma.contents.green, gamma.contents.blue), ramp):
            for i, value in enumerate(values):
                channel[i] = value
        self.xrandr.XRRSetCrtcGamma(self.handle, crtc, gamma)
        self.xrandr.XRRFreeGamma(gamma)
        self.xlib.XSync(self.handle, 0)
