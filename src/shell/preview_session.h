// The preview mode: the still preview picture in the host's window, painted every 30 ms
// until the host goes away.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace drellion {

// Time between two paints of the preview.
inline constexpr int PreviewPeriodMs = 30;

// Runs the preview in `hostWindow`; the exit code (0 also when there is no window to
// preview in, 1 when the picture or the display is missing).
int RunPreview(std::int64_t hostWindow, SaverPlatform& platform);

}  // namespace drellion
