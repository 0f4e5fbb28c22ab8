// The stop signals: a handler may only set a flag, so the flag is the one process-wide value.
#include "platform/linux/linux_signals.h"

#include <csignal>
#include <initializer_list>

namespace drellion {
namespace {

// Set by the signal handler, read by the show's loop.
volatile std::sig_atomic_t stopRequested = 0;

// Notes the request; the show ends at its next pass.
void OnStopSignal(int) {
    stopRequested = 1;
}

}  // namespace

void InstallStopSignals() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaction(signal, &action, nullptr);
    // A pipe whose reader is gone (the gamma watchdog's, an audio server's) is an error to
    // handle where it is written, not a reason to end without giving the ramps back.
    std::signal(SIGPIPE, SIG_IGN);
}

bool StopSignalled() {
    return stopRequested != 0;
}

}  // namespace drellion
