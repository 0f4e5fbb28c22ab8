// "--idle MINUTES" on Linux desks: the waiting process, in the small drellion-idle program
// (which links only what waiting needs) or, where that is missing, in the saver itself.
#pragma once

#include <string>

#include "shell/shell_choice.h"

namespace drellion {

// Runs the idle mode for `minutes` on `shell`'s idle source; each show is `program` ("/s") in
// a child process. The stop signals must be installed. The exit code.
int RunIdle(const std::string& minutes, LinuxShell shell, const std::string& program);

// The shell's name on drellion-idle's command line ("x11", "wayland"), and back (X11 for any
// other name).
const char* ShellName(LinuxShell shell);
LinuxShell ShellNamed(const std::string& name);

}  // namespace drellion
