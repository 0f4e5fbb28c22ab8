// The watchdog's one job, after its show.
#include "shell/gamma_watchdog_mode.h"

#include "display/gamma_record.h"

namespace drellion {

bool IsGammaWatchdogLaunch(const std::vector<std::string>& arguments) {
    return !arguments.empty() && arguments[0] == GammaWatchdogOption;
}

int RunGammaWatchdog(const std::vector<std::string>& arguments, SaverPlatform& platform) {
    // The connection is opened at once: when the show dies, its display may be the reason,
    // and a later connection could find a server that has gone away.
    const std::unique_ptr<DisplayGamma> gamma = platform.OpenDisplayGamma(arguments.size() > 1 ? arguments[1] : "");
    const std::string told = platform.ReadUntilShowEnds();
    if (told.ends_with(WatchdogDoneLine)) return 0;
    const SharedGammaRecord note = ParseGammaRecord(told);
    if (note.LiveShows.empty() || note.Before.empty()) return 0;  // the show died before changing anything
    if (!gamma) return 1;
    const auto giveBack = LeaveDisplayShows(
        *gamma, note.LiveShows.front(), note.Before, [&](std::int64_t pid) { return platform.ProcessRunning(pid); });
    if (giveBack) gamma->WriteRamps(*giveBack);
    return 0;
}

}  // namespace drellion
