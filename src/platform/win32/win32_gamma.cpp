// GetDeviceGammaRamp and SetDeviceGammaRamp with the ramp as three channels of 256 entries.
#include "platform/win32/win32_gamma.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace drellion {
namespace {

// The layout the system takes: red, green, blue, 256 entries each.
using RampTable = std::array<std::array<WORD, Win32GammaSize>, 3>;

}  // namespace

std::optional<GammaRamps> ReadGammaRamp(HDC deviceContext) {
    RampTable table{};
    if (!deviceContext || !GetDeviceGammaRamp(deviceContext, table.data())) return std::nullopt;
    GammaRamps ramps;
    ramps.Red.assign(table[0].begin(), table[0].end());
    ramps.Green.assign(table[1].begin(), table[1].end());
    ramps.Blue.assign(table[2].begin(), table[2].end());
    return ramps;
}

bool WriteGammaRamp(HDC deviceContext, const GammaRamps& ramps) {
    const GammaChannel* channels[] = {&ramps.Red, &ramps.Green, &ramps.Blue};
    RampTable table{};
    for (int c = 0; c < 3; ++c) {
        if (channels[c]->size() != Win32GammaSize) return false;
        std::copy(channels[c]->begin(), channels[c]->end(), table[c].begin());
    }
    return deviceContext && SetDeviceGammaRamp(deviceContext, table.data());
}

}  // namespace drellion
