// Entry point of drellion-idle, the waiting process of "drellion --idle MINUTES": the saver
// replaces itself by this program, which links only what waiting needs (no GL, GTK or audio
// libraries), so that the process that waits all day stays small. Its command line is the
// saver's: argv[0] the saver's own path (for the shows), then "--idle", MINUTES and the shell.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/linux/linux_session_bus.h"
#include "platform/linux/linux_signals.h"
#include "platform/linux_main/linux_idle_run.h"

int main(int argc, char** argv) {
    if (argc != 4 || std::string(argv[1]) != "--idle" || argv[0][0] != '/') {
        std::fprintf(stderr, "drellion-idle: run by drellion --idle MINUTES, not by itself\n");
        return 1;
    }
    try {
        drellion::UseNoAutolaunchedSessionBus();
        drellion::InstallStopSignals();
        return drellion::RunIdle(argv[2], drellion::ShellNamed(argv[3]), argv[0]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "drellion: %s\n", error.what());
        return 1;
    }
}
