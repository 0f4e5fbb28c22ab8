// SIGTERM, SIGINT, SIGHUP and SIGQUIT end the show through its normal teardown.
#pragma once

namespace drellion {

// Installs the handlers that note a request to stop.
void InstallStopSignals();

// True once one of the signals arrived.
bool StopSignalled();

}  // namespace drellion
