// The settings as the full-screen show sees them, loaded once when the show starts.
#pragma once

#include <filesystem>
#include <functional>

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

// Reads the defaults and the user file into the show's settings. The volume has no field:
// when music is on it is read and handed unchanged to `setVolume`; when music is off the
// volume key is not read at all.
SaverSettings LoadSettings(const SettingsFiles& files, const std::function<void(int)>& setVolume);

// The stored volume: the user file's value, else the default of settings.txt.
int ReadVolumeSetting(const SettingsFiles& files);

// The exponent of the gamma ramp for setting G: G / 500 above 100, G / 10 otherwise.
double GammaExponentFor(int gamma);

}  // namespace drellion
