// LoadSettings for the show: defaults from settings.txt behind the user's own values.
#include "settings/saver_settings.h"

#include <algorithm>

#include "settings/ini_file.h"
#include "settings/settings_table.h"

namespace drellion {
namespace {

// The table row of one setting.
const SettingDefinition& Definition(SettingId id) {
    return SettingsTable()[static_cast<std::size_t>(id)];
}

}  // namespace

double GammaExponentFor(int gamma) {
    return gamma > 100 ? gamma / 500.0 : gamma / 10.0;
}

int ReadVolumeSetting(const SettingsFiles& files) {
    const SettingValues defaults = ReadDefaultSettings(files.SettingsTxt);
    const IniFile user(files.UserSettings);
    return user.ReadInteger(UserSettingsSection, UserKey(Definition(SettingId::Volume)),
                            ValueOf(defaults, SettingId::Volume));
}

SaverSettings LoadSettings(const SettingsFiles& files, const std::function<void(int)>& setVolume) {
    const SettingValues defaults = ReadDefaultSettings(files.SettingsTxt);
    const IniFile user(files.UserSettings);
    // A flag of the user file, falling back to its default.
    const auto flag = [&](SettingId id) {
        return user.ReadBool(UserSettingsSection, UserKey(Definition(id)), ValueOf(defaults, id) != 0);
    };
    // An integer of the user file, falling back to its default; taken as read, unclamped.
    const auto integer = [&](SettingId id) {
        return user.ReadInteger(UserSettingsSection, UserKey(Definition(id)), ValueOf(defaults, id));
    };

    SaverSettings settings;
    settings.MusicEnabled = flag(SettingId::Music);
    settings.ShowFps = flag(SettingId::Fps);
    if (flag(SettingId::ShowTime)) {
        settings.Clock12h = flag(SettingId::Clock12);
        settings.Clock24h = flag(SettingId::Clock24);
    }
    settings.ExitOnMouseMove = flag(SettingId::Mouse);
    if (settings.MusicEnabled && setVolume) setVolume(integer(SettingId::Volume));
    // A gamma outside the track bar's range would give a black or white screen for the whole
    // show: the show takes the range's nearest end, as the dialog would.
    const SettingDefinition& gammaRow = Definition(SettingId::Gamma);
    const int gamma = std::clamp(integer(SettingId::Gamma), gammaRow.Min, gammaRow.Max);
    settings.GammaChanged = gamma != 100;
    settings.GammaExponent = GammaExponentFor(gamma);
    // Not one of the dialog's settings: a file without it, or with another word, means primary.
    settings.Monitors = ParseMonitorMode(user.ReadString(UserSettingsSection, MonitorsKey, "")).value_or(MonitorMode::Primary);
    return settings;
}

}  // namespace drellion
