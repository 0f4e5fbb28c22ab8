// The preview mode: the still preview picture in the host's window, painted every 30 ms
// until the host goes away.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace drellion {

// Time between two paints of the preview.
inline constexpr int PreviewPeriodMs = 30;

// Runs the preview in `hostWindow`; the exit code (1 when no window is given or the picture
// or the display is missing, 0 when the given window is gone).
int RunPreview(std::int64_t hostWindow, SaverPlatform& platform);

}  // namespace drellion
