// A show whose monitors change while it runs (one plugged in, one unplugged, the desk
// re-arranged): the monitor rule is applied again, and the shell learns which of its windows
// move, which black windows stay as they are and which come or go.
#pragma once

#include <cstddef>
#include <vector>

#include "display/monitor_layout.h"

namespace drellion {

// What a shell changes to get from the windows it has to the ones the monitor rule wants now.
struct ShowWindowsChange {
    // The windows by the rule on the monitors now; the black ones in the order the shell then
    // holds them: the kept ones (in their old order), then the new ones.
    ShowWindows Windows;
    bool MoveGl = false;                  // the GL window goes to Windows.Gl
    bool GlMonitorsChanged = false;       // the monitors inside the GL window differ (ListMonitors)
    std::vector<std::size_t> BlackKept;   // the current black windows that stay, by index
    std::vector<std::size_t> BlackGone;   // the current black windows to take away, by index
    std::vector<PixelRect> BlackNew;      // black windows to put up
    // Whether the shell has anything to do at all.
    bool Changed() const { return MoveGl || GlMonitorsChanged || !BlackGone.empty() || !BlackNew.empty(); }
};

// The change from `current` for the desk's `monitors` now (the desktop `fallback` as one
// monitor when none is listed). A black window over a monitor that is still there and still
// black stays, so it does not flicker; the tunnel stays on the primary monitor, or follows a
// new primary.
ShowWindowsChange ReplanShowWindows(const ShowWindows& current, const std::vector<MonitorInfo>& monitors,
                                    MonitorMode mode, const PixelRect& fallback);

}  // namespace drellion
