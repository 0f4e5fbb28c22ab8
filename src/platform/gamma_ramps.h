// A display's gamma ramp as the shells read and write it.
#pragma once

#include <cstdint>
#include <vector>

namespace drellion {

// One channel's ramp: 16-bit entries from black to white.
using GammaChannel = std::vector<std::uint16_t>;

// The gamma ramp of the display, one array per channel.
struct GammaRamps {
    GammaChannel Red, Green, Blue;
};

}  // namespace drellion
