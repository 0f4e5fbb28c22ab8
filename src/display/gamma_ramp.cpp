// The gamma power curve.
#include "display/gamma_ramp.h"

#include <cmath>

namespace drellion {

// Samples a power curve into one channel and copies it to red, green and blue; a size of zero or
// less gives empty channels.
GammaChannel BuildGammaRamp(double exponent, int size) {
    GammaChannel ramp(static_cast<std::size_t>(size > 0 ? size : 0), 0);
    for (int i = 0; i < size; ++i) {
        double v = std::pow(static_cast<double>(i) / size, exponent) * 65536.0;
        // Negated so that a NaN also becomes 0 before the integer cast.
        if (!(v >= 0.0)) v = 0.0;
        if (v > 65535.0) v = 65535.0;
        ramp[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(v);
    }
    return ramp;
}

GammaRamps BuildGammaRamps(double exponent, int size) {
    GammaRamps ramps;
    ramps.Red = ramps.Green = ramps.Blue = BuildGammaRamp(exponent, size);
    return ramps;
}

}  // namespace drellion
