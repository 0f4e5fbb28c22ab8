"""Keys, clicks and moves sent through XTest from a connection opened beforehand: no helper
program starts per event, so the input arrives a moment after it is sent, even on a loaded
machine (xdotool's own start can take a third of a second there)."""
import ctypes
import ctypes.util


class XTestInput:
    """Input on `display` (a VirtualDisplay); close() before the server ends."""

    def __init__(self, display):
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
        self.xtst = ctypes.CDLL(ctypes.util.find_library("Xtst"))
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XStringToKeysym.restype = ctypes.c_ulong
        self.xlib.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.xlib.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.xlib.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.xlib.XFlush.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.handle = self.xlib.XOpenDisplay(display.display.encode())
        if not self.handle:
            raise RuntimeError("cannot open " + display.display)

    def key(self, name="a"):
        """Presses and lets go the key of keysym `name`."""
        code = self.xlib.XKeysymToKeycode(self.handle, self.xlib.XStringToKeysym(name.encode()))
        self.xtst.XTestFakeKeyEvent(self.handle, code, 1, 0)
        self.xtst.XTestFakeKeyEvent(self.handle, code, 0, 0)
        self.xlib.XFlush(self.handle)

    def click(self, button=1):
        self.xtst.XTestFakeButtonEvent(self.handle, button, 1, 0)
        self.xtst.XTestFakeButtonEvent(self.handle, button, 0, 0)
        self.xlib.XFlush(self.handle)

    def move(self, x, y):
        """Moves the pointer to (x, y) of the first screen."""
        self.xtst.XTestFakeMotionEvent(self.handle, 0, x, y, 0)
        self.xlib.XFlush(self.handle)

    def close(self):
        self.xlib.XCloseDisplay(self.handle)
