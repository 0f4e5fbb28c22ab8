// The dialog's idle row on Linux desks: an XDG autostart entry that runs "drellion --idle N"
// when the session starts, written when the row is on and removed when it is off.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "platform/platform.h"

namespace drellion {

// Where the session looks for the entry: $XDG_CONFIG_HOME/autostart/drellion.desktop (an
// absolute XDG_CONFIG_HOME only), else $HOME/.config/autostart/drellion.desktop. Nothing when
// neither is set.
std::optional<std::filesystem::path> AutostartEntryPath(const char* xdgConfigHome, const char* home);

// The entry's text: `program` run with "--idle MINUTES", its path in double quotes (with \\, \",
// \` and \$ escaped) when it holds a space or another character desktop entries reserve.
std::string AutostartEntryText(const std::filesystem::path& program, int minutes);

// The path of the program this process runs (/proc/self/exe), or an empty path.
std::filesystem::path OwnProgramPath();

// Writes (minutes above 0) or removes (0) the entry at `entry` for `program`.
class XdgIdleStartup final {
public:
    XdgIdleStartup(std::optional<std::filesystem::path> entry, std::filesystem::path program);
    // Throws SaverError (AutostartNotWritten, AutostartNotRemoved) when the entry cannot be
    // written or removed; a missing entry is removed already.
    void Apply(int minutes);

private:
    std::optional<std::filesystem::path> entry_;
    std::filesystem::path program_;
};

}  // namespace drellion
