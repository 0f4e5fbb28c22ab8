// Where the show draws on a desk of several monitors: the tunnel on the primary monitor (or
// on every monitor), black everywhere else. The shells list the monitors; this rule decides.
#pragma once

#include <vector>

#include "settings/monitor_mode.h"

namespace drellion {

// A rectangle in desktop pixels, y growing downwards.
struct PixelRect {
    int X = 0, Y = 0, Width = 0, Height = 0;
    bool operator==(const PixelRect&) const = default;
};

// One monitor as the window system reports it.
struct MonitorInfo {
    PixelRect Area;
    bool Primary = false;
    int RefreshHz = 60;
};

// One monitor's part of the show, in the coordinates of the show's window (which covers
// `ShowLayout::Bounds`).
struct MonitorViewport {
    PixelRect Area;
    bool Tunnel = false;  // the tunnel is drawn here; otherwise it stays black
    int RefreshHz = 60;
};

// The whole show.
struct ShowLayout {
    PixelRect Bounds;  // the desktop area the show covers (every monitor)
    std::vector<MonitorViewport> Viewports;
};

// The layout for `monitors` (the desktop `fallback` as one monitor when the list is empty).
// The primary monitor is the one flagged, else the one at the desktop's origin, else the first.
ShowLayout LayOutMonitors(const std::vector<MonitorInfo>& monitors, MonitorMode mode, const PixelRect& fallback);

// `area` of a window `windowHeight` high as GL counts it: from the bottom-left corner.
PixelRect GlViewportOf(const PixelRect& area, int windowHeight);

}  // namespace drellion
