// The settings dialog and the preview on Linux (GTK 3 and Xlib).
#pragma once

#include <cstdint>

#include "shell/saver_paths.h"

namespace drellion {

// Runs the settings dialog until it closes; returns the exit code.
int RunGtkSettingsDialog(const SaverPaths& paths, const TextValues& texts);

// Shows the preview picture in window `hostWindow` until that window is destroyed.
int RunX11Preview(std::int64_t hostWindow);

}  // namespace drellion
