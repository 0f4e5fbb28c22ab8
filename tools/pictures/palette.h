// Colour gradients over a scalar: a palette maps 0..1 to colours through sorted stops.
#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include "canvas.h"

namespace gen::pic {

// A piecewise-linear gradient through colour stops at positions 0..1.
class Palette {
public:
    // A palette through the given (position, colour) stops, positions ascending.
    Palette(std::initializer_list<std::pair<float, Color>> stops);
    // The colour at t, clamped to the first and last stop.
    Color At(float t) const;

private:
    std::vector<std::pair<float, Color>> stops_;
};

}  // namespace gen::pic
