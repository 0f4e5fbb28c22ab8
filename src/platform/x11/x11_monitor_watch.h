// RandR's news of monitors plugged in, unplugged or re-arranged during a show.
#pragma once

#include <X11/Xlib.h>

namespace drellion {

// Follows the screen's RandR changes (screen size, CRTCs, outputs) on `root`.
class X11MonitorWatch {
public:
    // Asks the server for the changes; a server without RandR reports none.
    X11MonitorWatch(Display* display, Window root);

    // True when `event` is one of RandR's changes; Xlib's idea of the screen's size is brought
    // up to date with it.
    bool Notes(XEvent& event) const;

private:
    int eventBase_ = -1;  // RandR's first event number; -1 without RandR
};

}  // namespace drellion
