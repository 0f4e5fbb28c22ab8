// The monitors of the Windows desktop.
#pragma once

#include <vector>

#include "platform/monitors.h"

namespace drellion {

// Every monitor of the desktop in physical pixels (the process is per-monitor DPI aware),
// with its primary flag and refresh rate; empty when the system lists none.
std::vector<MonitorInfo> ListDesktopMonitors();

}  // namespace drellion
