// Looking for XScreenSaver's daemon among the root window's children.
#include "platform/x11/x11_saver_daemon.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "platform/x11/x11_errors.h"

namespace drellion {
namespace {

// Whether `window` carries the property `version` (a window that went meanwhile does not).
bool MarkedWindow(Display* display, Window window, Atom version) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    const int status =
        XGetWindowProperty(display, window, version, 0, 64, False, XA_STRING, &type, &format, &count, &left, &data);
    if (data) XFree(data);
    return status == Success && type == XA_STRING && count > 0;
}

}  // namespace

bool XScreenSaverDaemonRuns() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    InstallQuietXErrorHandler();
    bool found = false;
    // The atom exists once a daemon made it; without it no window can carry it.
    const Atom version = XInternAtom(display, "_SCREENSAVER_VERSION", True);
    for (int screen = 0; version != None && !found && screen < ScreenCount(display); ++screen) {
        Window root = 0;
        Window parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(display, RootWindow(display, screen), &root, &parent, &children, &count)) continue;
        for (unsigned int i = 0; i < count && !found; ++i) found = MarkedWindow(display, children[i], version);
        if (children) XFree(children);
    }
    XCloseDisplay(display);
    return found;
}

}  // namespace drellion
