// Reading the dialog's starting values and writing all eight settings in one atomic step.
#include "settings/user_settings_file.h"

#include <string>

#include "files/file_io.h"
#include "settings/idle_choice.h"
#include "settings/ini_file.h"

namespace drellion {

// Carries the settings between the dialog and the user file. Reading lays the user's values over
// the defaults from settings.txt. Writing gathers every change in one text in memory and replaces
// the file once, so a failed write cannot leave some settings new and others old.
SettingValues ReadDialogSettings(const std::filesystem::path& settingsTxt, const std::filesystem::path& userFile) {
    const SettingValues defaults = ReadDefaultSettings(settingsTxt);
    const IniFile user(userFile);
    SettingValues values{};
    for (const SettingDefinition& setting : SettingsTable()) {
        const int fallback = ValueOf(defaults, setting.Id);
        ValueOf(values, setting.Id) =
            setting.Kind == SettingKind::Position
                ? user.ReadInteger(UserSettingsSection, UserKey(setting), fallback)
                : (user.ReadBool(UserSettingsSection, UserKey(setting), fallback != 0) ? 1 : 0);
    }
    return values;
}

MonitorMode ReadMonitorChoice(const std::filesystem::path& userFile) {
    // A missing key reads as "", which matches no mode, so it ends as primary just like an unknown
    // word.
    return ParseMonitorMode(IniFile(userFile).ReadString(UserSettingsSection, MonitorsKey, "")).value_or(MonitorMode::Primary);
}

void WriteUserSettings(const std::filesystem::path& userFile, const SettingValues& values,
                       std::optional<MonitorMode> monitors, std::optional<int> idleMinutes) {
    // Starting from the current text keeps other sections, comments and unrelated keys, since
    // SetIniValue changes only its own entry.
    std::string text = ReadIniText(userFile);
    for (const SettingDefinition& setting : SettingsTable()) {
        text = SetIniValue(text, UserSettingsSection, UserKey(setting), std::to_string(ValueOf(values, setting.Id)));
    }
    if (monitors) text = SetIniValue(text, UserSettingsSection, MonitorsKey, MonitorModeName(*monitors));
    // An empty optional leaves the stored line alone, while 0 is written and means off.
    if (idleMinutes) text = SetIniValue(text, UserSettingsSection, IdleMinutesKey, std::to_string(*idleMinutes));
    if (!ReplaceFile(userFile, text)) throw IniWriteError(userFile);
}

}  // namespace drellion
