// Which monitors show the tunnel: a setting of the user file ("Monitors=primary|all" in the
// dialog's section, the dialog's "Tunnel on" choice) and of the hack's command line.
#pragma once

#include <optional>
#include <string_view>

namespace drellion {

enum class MonitorMode {
    Primary,  // the tunnel on the primary monitor, the others black
    All,      // one tunnel per monitor
};

// The user file's key for it.
inline constexpr const char* MonitorsKey = "Monitors";

// The text of a mode ("primary", "all") and back; nothing for any other text.
std::optional<MonitorMode> ParseMonitorMode(std::string_view text);
std::string_view MonitorModeName(MonitorMode mode);

}  // namespace drellion
