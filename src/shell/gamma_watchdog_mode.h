// The gamma watchdog: a process of its own that a show with changed gamma starts, so that the
// display gets its ramps back even when the show is killed, crashes or loses its display.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace drellion {

// The watchdog's command line: the option, then the display's name (may be empty).
inline constexpr std::string_view GammaWatchdogOption = "--gamma-watchdog";

// Whether `arguments` (after the program's name) start the watchdog.
bool IsGammaWatchdogLaunch(const std::vector<std::string>& arguments);

// Waits until the show closes the pipe; when it ended without saying it was done, takes it out
// of the display's shared record and gives the ramps back if no other show runs. The exit code.
int RunGammaWatchdog(const std::vector<std::string>& arguments, SaverPlatform& platform);

}  // namespace drellion
