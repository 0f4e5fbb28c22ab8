// The monitor mode's two names.
#include "settings/monitor_mode.h"

namespace drellion {

// Turns the setting's text into a mode and back; matching is exact, so "All" or " all" gives
// nothing.
std::optional<MonitorMode> ParseMonitorMode(std::string_view text) {
    if (text == "primary") return MonitorMode::Primary;
    if (text == "all") return MonitorMode::All;
    return std::nullopt;
}

std::string_view MonitorModeName(MonitorMode mode) {
    return mode == MonitorMode::All ? "all" : "primary";
}

}  // namespace drellion
