// The preview on Linux: the preview picture stretched over a host window, with Xlib.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/platform.h"

namespace drellion {

// The preview's child window in `hostWindow`; null when the host is no window. Throws
// ShowStartError when there is no X display.
std::unique_ptr<PreviewPlatform> OpenX11Preview(std::int64_t hostWindow, const RgbPicture& picture);

}  // namespace drellion
