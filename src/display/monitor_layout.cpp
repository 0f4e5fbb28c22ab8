// The monitor rule.
#include "display/monitor_layout.h"

#include <algorithm>

namespace drellion {
namespace {

// The index of the primary monitor.
std::size_t PrimaryIndex(const std::vector<MonitorInfo>& monitors) {
    // An explicit flag wins over position; with several flagged, the first in the list is taken.
    const auto flagged = std::find_if(monitors.begin(), monitors.end(), [](const MonitorInfo& m) { return m.Primary; });
    if (flagged != monitors.end()) return static_cast<std::size_t>(flagged - monitors.begin());
    // With no flag, the monitor whose top-left corner is (0, 0) counts as primary; failing that,
    // index 0, which is valid only because the caller never passes an empty list.
    const auto origin = std::find_if(monitors.begin(), monitors.end(),
                                     [](const MonitorInfo& m) { return m.Area.X == 0 && m.Area.Y == 0; });
    return origin != monitors.end() ? static_cast<std::size_t>(origin - monitors.begin()) : 0;
}

// The smallest rectangle around all monitors; `monitors` must not be empty, since the first one
// seeds the edges. 1920×1080 at (0, 0) with 1280×1024 at (-1280, 0) gives {-1280, 0, 3200, 1080}.
PixelRect BoundsOf(const std::vector<MonitorInfo>& monitors) {
    int left = monitors.front().Area.X, top = monitors.front().Area.Y;
    int right = left + monitors.front().Area.Width, bottom = top + monitors.front().Area.Height;
    for (const MonitorInfo& m : monitors) {
        left = std::min(left, m.Area.X);
        top = std::min(top, m.Area.Y);
        right = std::max(right, m.Area.X + m.Area.Width);
        bottom = std::max(bottom, m.Area.Y + m.Area.Height);
    }
    return {left, top, right - left, bottom - top};
}

}  // namespace

ShowLayout LayOutMonitors(const std::vector<MonitorInfo>& listed, MonitorMode mode, const PixelRect& fallback) {
    std::vector<MonitorInfo> monitors;
    for (const MonitorInfo& m : listed) {
        // Monitors without an area are dropped before the bounds and the primary are worked out,
        // so they influence neither.
        if (m.Area.Width > 0 && m.Area.Height > 0) monitors.push_back(m);
    }
    // Keeps the list non-empty, as BoundsOf and PrimaryIndex require.
    if (monitors.empty()) monitors.push_back({fallback, true, 60});
    ShowLayout layout;
    layout.Bounds = BoundsOf(monitors);
    const std::size_t primary = PrimaryIndex(monitors);
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const PixelRect& area = monitors[i].Area;
        // Subtracting the bounds' corner makes the coordinates start at 0: with bounds at X =
        // -1280, the monitor at 0 moves to 1280.
        layout.Viewports.push_back({{area.X - layout.Bounds.X, area.Y - layout.Bounds.Y, area.Width, area.Height},
                                    mode == MonitorMode::All || i == primary,
                                    monitors[i].RefreshHz});
    }
    // The primary monitor first: its refresh rate paces the show, its viewport draws first.
    const auto first = layout.Viewports.begin();
    // Rotating only the range up to the primary keeps the others in listed order: with primary 2,
    // A B C D becomes C A B D.
    std::rotate(first, first + static_cast<std::ptrdiff_t>(primary), first + static_cast<std::ptrdiff_t>(primary) + 1);
    return layout;
}

ShowWindows PlanShowWindows(const std::vector<MonitorInfo>& monitors, MonitorMode mode, const PixelRect& fallback) {
    const ShowLayout layout = LayOutMonitors(monitors, mode, fallback);
    // Undoes the shift of LayOutMonitors, because the shell places its windows in desktop
    // coordinates.
    const auto onDesktop = [&layout](const PixelRect& area) {
        return PixelRect{area.X + layout.Bounds.X, area.Y + layout.Bounds.Y, area.Width, area.Height};
    };
    ShowWindows windows;
    if (mode == MonitorMode::All || layout.Viewports.size() == 1) {
        windows.Gl = layout.Bounds;
        if (layout.Viewports.size() > 1) {
            for (const MonitorViewport& viewport : layout.Viewports) {
                // These areas stay relative to the GL window, whose corner is the bounds' corner
                // here. The flag is cleared on each entry, then set on the first alone.
                windows.InGlWindow.push_back({viewport.Area, false, viewport.RefreshHz});
            }
            windows.InGlWindow.front().Primary = true;  // the layout puts the primary first
        }
        return windows;
    }
    // Outside `All` exactly one viewport has the tunnel, so `Gl` is set once and the remaining
    // monitors become black windows.
    for (const MonitorViewport& viewport : layout.Viewports) {
        if (viewport.Tunnel) {
            windows.Gl = onDesktop(viewport.Area);
        } else {
            windows.Black.push_back(onDesktop(viewport.Area));
        }
    }
    return windows;
}

PixelRect GlViewportOf(const PixelRect& area, int windowHeight) {
    // GL wants the distance from the window's bottom to the area's lower edge: in a window 1080
    // high, an area at Y = 0 of height 1024 gets 1080 - 1024 = 56.
    return {area.X, windowHeight - (area.Y + area.Height), area.Width, area.Height};
}

}  // namespace drellion
