// Where the show draws on a desk of several monitors: the tunnel on the primary monitor (or
// on every monitor), black everywhere else. The shells list the monitors; this rule decides.
#pragma once

#include <vector>

#include "platform/monitors.h"
#include "settings/monitor_mode.h"

namespace drellion {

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

// The windows of a shell that gives each black monitor a black window of its own, in desktop
// coordinates: the GL window over the monitors with a tunnel (the primary, or the whole
// desktop when every monitor has one), and the monitors as the GL window sees them.
struct ShowWindows {
    PixelRect Gl;
    std::vector<PixelRect> Black;
    std::vector<MonitorInfo> InGlWindow;  // for ListMonitors; empty when the GL window is one monitor
};
ShowWindows PlanShowWindows(const std::vector<MonitorInfo>& monitors, MonitorMode mode, const PixelRect& fallback);

// `area` of a window `windowHeight` high as GL counts it: from the bottom-left corner.
PixelRect GlViewportOf(const PixelRect& area, int windowHeight);

}  // namespace drellion
