// SIGTERM, SIGINT, SIGHUP and SIGQUIT end the show through its normal teardown.
#pragma once

namespace drellion {

// Installs the handlers that note a request to stop.
void InstallStopSignals();

// True once one of the signals arrived.
bool StopSignalled();

// A descriptor that turns readable once one of the signals arrived (poll it, never read it);
// -1 before InstallStopSignals.
int StopSignalFd();

// Waits at most `ms` for one of the signals, from any thread; true once one arrived.
bool AwaitStopSignal(int ms);

}  // namespace drellion
