// The stop signals: a handler may only set a flag, so the flag is the one process-wide value.
#include "platform/x11/x11_signals.h"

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
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

bool StopSignalled() {
    return stopRequested != 0;
}

}  // namespace drellion
