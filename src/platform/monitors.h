// The monitors of a desk as the shells report them.
#pragma once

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
    bool operator==(const MonitorInfo&) const = default;
};

}  // namespace drellion
