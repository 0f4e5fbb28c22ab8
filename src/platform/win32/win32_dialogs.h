// The settings dialog and About box on Win32 common controls, driven by the shared presenter.
#pragma once

#include "files/saver_paths.h"

namespace drellion {

// Runs the settings dialog (with its About box) until it closes; returns the exit code.
int RunWin32SettingsDialog(const SaverPaths& paths, const TextValues& texts);

}  // namespace drellion
