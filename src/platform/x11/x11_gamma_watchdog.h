// The gamma watchdog on Linux: this program again, in a session of its own so that a signal
// for the show's process group leaves it alone, reading the show's notes on standard input.
#pragma once

#include <memory>
#include <string>

#include "platform/platform.h"

namespace drellion {

// Starts the watchdog for the display named `display`; null when it cannot be started.
std::unique_ptr<GammaWatchdog> StartX11GammaWatchdog(const std::string& display);

// Everything on standard input until the end of the pipe, or its first `limit` bytes (the
// rest is left unread).
std::string ReadStandardInput(std::size_t limit);

}  // namespace drellion
