// Piecewise-linear colour gradients.
#include "palette.h"

namespace gen::pic {

// Looks a colour up by scanning the stops from the lowest position and blending the first pair
// that encloses t, so at least one stop must be given, in ascending order.
Palette::Palette(std::initializer_list<std::pair<float, Color>> stops) : stops_(stops) {}

Color Palette::At(float t) const {
    if (t <= stops_.front().first) return stops_.front().second;
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        if (t <= stops_[i].first) {
            const auto& [p0, c0] = stops_[i - 1];
            const auto& [p1, c1] = stops_[i];
            return Mix(c0, c1, (t - p0) / std::max(p1 - p0, 1e-6f));
        }
    }
    return stops_.back().second;
}

}  // namespace gen::pic
