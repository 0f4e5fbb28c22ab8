// XRRSelectInput on the root window and the events it brings.
#include "platform/x11/x11_monitor_watch.h"

#include <X11/extensions/Xrandr.h>

namespace drellion {

X11MonitorWatch::X11MonitorWatch(Display* display, Window root) {
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Leaving here keeps eventBase_ at -1, and Notes then answers false for every event.
    if (!XRRQueryExtension(display, &eventBase, &errorBase) || !XRRQueryVersion(display, &major, &minor)) return;
    int mask = RRScreenChangeNotifyMask;
    // CRTC and output notices came with RandR 1.2, so a 1.1 server is asked for screen changes
    // only.
    if (major > 1 || minor >= 2) mask |= RRCrtcChangeNotifyMask | RROutputChangeNotifyMask;
    XRRSelectInput(display, root, mask);
    eventBase_ = eventBase;
}

bool X11MonitorWatch::Notes(XEvent& event) const {
    if (eventBase_ < 0) return false;
    if (event.type == eventBase_ + RRScreenChangeNotify) {
        XRRUpdateConfiguration(&event);
        return true;
    }
    // CRTC and output changes share this one event number and differ in their subtype.
    return event.type == eventBase_ + RRNotify;
}

}  // namespace drellion
