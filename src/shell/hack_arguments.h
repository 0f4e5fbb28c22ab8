// The command line of a hack run by XScreenSaver (and similar lockers): "--root" or
// "--window-id ID", then the settings of that run; a setting not given takes its default.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "files/messages.h"
#include "settings/monitor_mode.h"
#include "settings/saver_settings.h"

namespace drellion {

// Settings given on the command line; unset ones take their defaults.
struct SettingsOverrides {
    std::optional<int> Volume;      // --volume N (0 … 99)
    std::optional<int> Gamma;       // --gamma N (30 … 150)
    std::optional<bool> Music;      // --music / --no-music
    std::optional<bool> ShowFps;    // --fps / --no-fps
    std::optional<bool> MouseExit;  // --mouse-exit / --no-mouse-exit
    std::optional<bool> Clock;      // --clock / --no-clock
    std::optional<bool> Clock24h;   // --clock-24h / --clock-12h
    std::optional<MonitorMode> Monitors;  // --monitors primary|all
};

// The largest X window id: the protocol's resource ids have 29 bits.
inline constexpr std::uint64_t MaxXWindowId = 0x1fffffff;

// Where a hack draws and what it overrides.
struct HackArguments {
    std::uint64_t Window = 0;  // the window to draw into
    bool RootWindow = false;   // no XSCREENSAVER_WINDOW: the root window itself
    SettingsOverrides Overrides;
};

// Raised for a hack command line that cannot be understood; the message says why.
class HackArgumentError : public SaverError {
public:
    using SaverError::SaverError;
};

// The hack arguments when the first argument is "-root"/"--root" (window from
// `xscreensaverWindow`, hex or decimal, else the root window) or "-window-id"/"--window-id"
// with an id (decimal or 0x hex); nothing for any other command line. An id wider than
// MaxXWindowId throws HackArgumentError as a window that does not exist.
std::optional<HackArguments> ParseHackArguments(const std::vector<std::string>& arguments,
                                                const char* xscreensaverWindow);

// Applies the overrides (all but the volume, which goes to the audio output) to the settings
// the run starts from (the defaults, for a hack).
SaverSettings ApplyOverrides(SaverSettings settings, const SettingsOverrides& overrides);

// The gamma exponent for a gamma setting, and whether it changes the ramp at all.
void SetGamma(SaverSettings& settings, int gamma);

}  // namespace drellion
