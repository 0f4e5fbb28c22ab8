// LoadSettings for the show: defaults from settings.txt behind the user's own values.
#include "settings/saver_settings.h"

#include <algorithm>
#include <string>

#include "files/messages.h"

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

SaverSettings LoadSettings(const SettingsFiles& files, const std::function<void(int)>& setVolume,
                           const SettingsWarning& warn) {
    const SettingValues defaults = ReadDefaultSettings(files.SettingsTxt);
    const std::string userText = ReadIniText(files.UserSettings);
    const std::string fileName = files.UserSettings.string();
    // Tells of a value of the user file that is not taken as written.
    const auto tell = [&](MessageId id, std::initializer_list<std::string_view> details) {
        if (warn) warn(MessageText(id, details));
    };
    // The raw text of a setting in the user file, if it is there.
    const auto text = [&](SettingId id) {
        return FindIniValue(userText, UserSettingsSection, UserKey(Definition(id)));
    };
    // A flag of the user file, falling back to its default; any number but 0 is on.
    const auto flag = [&](SettingId id) {
        const bool fallback = ValueOf(defaults, id) != 0;
        const auto written = text(id);
        if (!written) return fallback;
        const auto number = ParseIniInteger(*written);
        const std::string key = UserKey(Definition(id));
        if (!number) {
            tell(MessageId::SettingNotANumber, {fileName, key, *written, fallback ? "1" : "0"});
            return fallback;
        }
        if (*number != 0 && *number != 1) tell(MessageId::SettingNotAFlag, {fileName, key, *written, "1"});
        return *number != 0;
    };
    // An integer of the user file within its control's range, falling back to its default; a
    // value outside the range takes the nearest end, as the dialog would.
    const auto integer = [&](SettingId id) {
        const SettingDefinition& row = Definition(id);
        const int fallback = ValueOf(defaults, id);
        const std::string key = UserKey(row);
        const auto written = text(id);
        if (!written) return fallback;
        const auto number = ParseIniInteger(*written);
        if (!number) {
            tell(MessageId::SettingNotANumber, {fileName, key, *written, std::to_string(fallback)});
            return fallback;
        }
        const int used = std::clamp(*number, row.Min, row.Max);
        if (used != *number) {
            tell(MessageId::SettingOutOfRange, {fileName, key, *written, std::to_string(row.Min),
                                                std::to_string(row.Max), std::to_string(used)});
        }
        return used;
    };

    SaverSettings settings;
    settings.MusicEnabled = flag(SettingId::Music);
    settings.ShowFps = flag(SettingId::Fps);
    const bool clock = flag(SettingId::ShowTime);
    const bool clock12 = flag(SettingId::Clock12);
    const bool clock24 = flag(SettingId::Clock24);
    if (clock) {
        settings.Clock12h = clock12;
        // Both formats at once would draw two clocks over each other: the 12-hour one stays.
        settings.Clock24h = clock24 && !clock12;
        if (clock12 && clock24) {
            tell(MessageId::SettingBothClockFormats,
                 {fileName, UserKey(Definition(SettingId::Clock12)), UserKey(Definition(SettingId::Clock24))});
        }
    }
    settings.ExitOnMouseMove = flag(SettingId::Mouse);
    if (settings.MusicEnabled && setVolume) setVolume(integer(SettingId::Volume));
    // A gamma outside the track bar's range would give a black or white screen for the whole
    // show: the show takes the range's nearest end, as the dialog would.
    const int gamma = integer(SettingId::Gamma);
    settings.GammaChanged = gamma != 100;
    settings.GammaExponent = GammaExponentFor(gamma);
    // A file without the key means primary; another word is told of and means primary too.
    const std::string monitors = FindIniValue(userText, UserSettingsSection, MonitorsKey).value_or("");
    const auto mode = ParseMonitorMode(monitors);
    if (!mode && !monitors.empty()) tell(MessageId::SettingMonitorsInvalid, {fileName, monitors});
    settings.Monitors = mode.value_or(MonitorMode::Primary);
    return settings;
}

}  // namespace drellion
