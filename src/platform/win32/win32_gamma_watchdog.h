// The gamma watchdog on Windows: this program again, reading the show's notes from a pipe on
// its standard input; the pipe breaks when the show's process ends in any way.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace drellion {

// Starts the watchdog; null when it cannot be started.
std::unique_ptr<GammaWatchdog> StartWin32GammaWatchdog();

// Everything on standard input until the pipe breaks or ends, or its first `limit` bytes (the
// rest is left unread).
std::string ReadStandardInput(std::size_t limit);

}  // namespace drellion
