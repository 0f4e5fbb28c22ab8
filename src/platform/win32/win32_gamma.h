// The display's gamma ramp through the device context: read, and set.
#pragma once

#include <windows.h>

#include <optional>

#include "platform/platform.h"

namespace drellion {

// Entries per channel of a Windows gamma ramp.
inline constexpr int Win32GammaSize = 256;

// The display's current ramp, or nothing when it cannot be read.
std::optional<GammaRamps> ReadGammaRamp(HDC deviceContext);

// Sets the display's ramp (256 entries per channel); false when the display refuses it.
bool WriteGammaRamp(HDC deviceContext, const GammaRamps& ramps);

}  // namespace drellion
