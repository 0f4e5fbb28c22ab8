// The display's gamma ramp as a power curve, for the gamma setting of the show.
#pragma once

#include "platform/gamma_ramps.h"

namespace drellion {

// The ramp of `size` entries for exponent g: entry i = (i / size)^g × 65536, clamped to
// 0 … 65535, truncated. With 256 entries and g = 1 it is the straight ramp 256 × i.
GammaChannel BuildGammaRamp(double exponent, int size = 256);

// The same ramp on all three channels.
GammaRamps BuildGammaRamps(double exponent, int size);

}  // namespace drellion
