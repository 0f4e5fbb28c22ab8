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
    // A note cut short, or followed by more than a show ever says, still names the show and
    // what it gave back before.
    const SharedGammaRecord note = ParseWatchdogNote(told);
    if (note.LiveShows.empty() || note.Before.empty()) return 0;  // the show died before changing anything
    if (!gamma) return 1;
    // The show's own entry leaves the record with it; the ramps go back if it was the last.
    const auto giveBack = LeaveDisplayShows(*gamma, note.LiveShows.front(), note.Before, ShowProcessCheck(platform));
    if (giveBack) gamma->WriteRamps(*giveBack);
    return 0;
}

}  // namespace drellion
