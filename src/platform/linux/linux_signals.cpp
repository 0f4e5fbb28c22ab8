// The stop signals: a handler may only set a flag, so the flag is the one process-wide value.
#include "platform/linux/linux_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

namespace drellion {
namespace {

// Set by the signal handler, read by the show's loop.
volatile std::sig_atomic_t stopRequested = 0;

// The pipe a signal writes a byte into, so that a thread can wait for one: read end, write end.
int stopPipe[2] = {-1, -1};

// Notes the request; the show ends at its next pass, or at once by the thread that waits.
void OnStopSignal(int) {
    stopRequested = 1;
    if (stopPipe[1] >= 0) {
        const int saved = errno;
        [[maybe_unused]] const ssize_t written = write(stopPipe[1], "s", 1);
        errno = saved;
    }
}

}  // namespace

void InstallStopSignals() {
    if (stopPipe[0] < 0 && pipe2(stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) stopPipe[0] = stopPipe[1] = -1;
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

int StopSignalFd() {
    return stopPipe[0];
}

bool AwaitStopSignal(int ms) {
    if (StopSignalled()) return true;
    pollfd signal{StopSignalFd(), POLLIN, 0};
    poll(&signal, 1, ms);
    return StopSignalled();
}

}  // namespace drellion
