// The settings as the full-screen show sees them, loaded once when the show starts.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "settings/monitor_mode.h"

namespace drellion {

// The run-time view of the user settings during the show.
struct SaverSettings {
    bool MusicEnabled = true;
    bool ShowFps = false;
    bool Clock12h = false;  // both clock flags are false when the clock is off
    bool Clock24h = false;
    bool ExitOnMouseMove = false;
    bool GammaChanged = false;    // the gamma setting is not 100
    double GammaExponent = 1.0;
    MonitorMode Monitors = MonitorMode::Primary;
};

// Where the settings come from.
struct SettingsFiles {
    std::filesystem::path SettingsTxt;   // the extracted defaults
    std::filesystem::path UserSettings;  // the user's own file
};

// Receives one line for each value of the user file that is not taken as written.
using SettingsWarning = std::function<void(const std::string&)>;

// Reads the defaults and the user file into the show's settings. The volume has no field:
// when music is on it is read (within 0 to 99) and handed to `setVolume`; when music is off
// the volume key is not read at all. Each value of the user file that is not a number, not a
// flag, out of its range, a second clock format or an unknown monitor choice is told to `warn`
// with the key, the value and the value used instead.
SaverSettings LoadSettings(const SettingsFiles& files, const std::function<void(int)>& setVolume,
                           const SettingsWarning& warn = {});

// The stored volume: the user file's value, else the default of settings.txt.
int ReadVolumeSetting(const SettingsFiles& files);

// The exponent of the gamma ramp for setting G: G / 500 above 100, G / 10 otherwise.
double GammaExponentFor(int gamma);

}  // namespace drellion
