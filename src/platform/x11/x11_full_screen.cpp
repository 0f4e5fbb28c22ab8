// Reading the active window and its state from the window manager's properties.
#include "platform/x11/x11_full_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/x11/x11_errors.h"

namespace drellion {
namespace {

// The window of a one-window property of `window` (such as _NET_ACTIVE_WINDOW); 0 when unset.
Window WindowProperty(Display* display, Window window, Atom property) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window value = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        if (type == XA_WINDOW && format == 32 && count == 1) value = *reinterpret_cast<Window*>(data);
        XFree(data);
    }
    return value;
}

// True when the atom list `property` of `window` holds `wanted`.
bool HasAtom(Display* display, Window window, Atom property, Atom wanted) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, window, property, 0, 64, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; type == XA_ATOM && format == 32 && i < count; ++i) found = found || atoms[i] == wanted;
        XFree(data);
    }
    return found;
}

}  // namespace

bool FocusedWindowIsFullScreen(Display* display) {
    // The window may go away between the questions: its errors are not the process's end.
    InstallQuietXErrorHandler();
    const Window root = DefaultRootWindow(display);
    Window active = WindowProperty(display, root, XInternAtom(display, "_NET_ACTIVE_WINDOW", False));
    if (active == 0) {
        int revert = 0;
        XGetInputFocus(display, &active, &revert);
        if (active == PointerRoot || active == root) active = 0;
    }
    if (active == 0) return false;
    const bool full = HasAtom(display, active, XInternAtom(display, "_NET_WM_STATE", False),
                              XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
    XSync(display, False);
    TakeWindowGone(active);
    return full;
}

}  // namespace drellion
