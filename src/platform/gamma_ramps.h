// A display's gamma ramps as the shells read and write them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drellion {

// One channel's ramp: 16-bit entries from black to white.
using GammaChannel = std::vector<std::uint16_t>;

// One output's ramp, one array per channel.
struct GammaRamps {
    GammaChannel Red, Green, Blue;
    bool operator==(const GammaRamps&) const = default;
};

// The ramp of one output (a CRTC on X11, a monitor on Windows), named so that it can be
// given back to the same output.
struct OutputRamp {
    std::string Output;  // no white space: the name stands as one word in the shared record
    GammaRamps Ramps;
    bool operator==(const OutputRamp&) const = default;
};

// Every output's own ramp, in the display's order.
using OutputRamps = std::vector<OutputRamp>;

}  // namespace drellion
