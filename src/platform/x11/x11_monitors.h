// The monitors of an X screen: XRandR 1.5's monitors, else Xinerama's screens, else the whole
// root as one.
#pragma once

#include <X11/Xlib.h>

#include <vector>

#include "platform/platform.h"

namespace drellion {

// The screen's active monitors in root coordinates (the show's own window covers the root);
// empty when neither XRandR 1.5 nor Xinerama lists any, and the root then counts as one.
std::vector<MonitorInfo> X11Monitors(Display* display, Window root);

}  // namespace drellion
