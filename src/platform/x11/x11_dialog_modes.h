// The settings dialog on Linux (GTK 3).
#pragma once

#include <cstdint>

#include "files/saver_paths.h"

namespace drellion {

// Runs the settings dialog until it closes; returns the exit code.
int RunGtkSettingsDialog(const SaverPaths& paths, const TextValues& texts);

}  // namespace drellion
