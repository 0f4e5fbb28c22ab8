// The settings table and the defaults read from settings.txt.
#include "settings/settings_table.h"

#include "settings/ini_file.h"

namespace drellion {

// Holds the fixed facts about each setting and derives from them the user file's keys and the
// starting defaults. Rows must stand in SettingId order, because DefinitionOf and ValueOf use the
// enum's number as an index without checking it. ReadDefaultSettings walks the same rows, asking
// one loaded IniFile for each key. The table is built on the first call and shared by reference
// afterwards.
const std::array<SettingDefinition, SettingCount>& SettingsTable() {
    // Id, control, kind, key in settings.txt, shipped default, built-in default, design value, range.
    static const std::array<SettingDefinition, SettingCount> table = {{
        {SettingId::Volume, "TrackBar_Volume", SettingKind::Position, "DEFAULT_PARAMS_TrackBar_Volume", 55, 35, 35, 0, 99},
        {SettingId::Gamma, "TrackBar_Gamma", SettingKind::Position, "DEFAULT_PARAMS_TrackBar_Gamma", 100, 100, 100, 30, 150},
        {SettingId::Music, "CheckBox_Music", SettingKind::Checked, "DEFAULT_PARAMS_CheckBox_Music", 1, 1, 1, 0, 1},
        {SettingId::Fps, "CheckBox_FPS", SettingKind::Checked, "DEFAULT_PARAMS_CheckBox_FPS", 0, 0, 0, 0, 1},
        {SettingId::Mouse, "CheckBox_Mouse", SettingKind::Checked, "DEFAULT_PARAMS_CheckBox_Mouse", 0, 1, 1, 0, 1},
        {SettingId::ShowTime, "CheckBox_ShowTime", SettingKind::Checked, "DEFAULT_PARAMS_CheckBox_ShowTime", 1, 1, 1, 0, 1},
        {SettingId::Clock12, "RadioButton_12", SettingKind::Checked, "DEFAULT_PARAMS_RadioButton_12", 1, 1, 0, 0, 1},
        {SettingId::Clock24, "RadioButton_24", SettingKind::Checked, "DEFAULT_PARAMS_RadioButton_24", 0, 0, 1, 0, 1},
    }};
    return table;
}

const SettingDefinition& DefinitionOf(SettingId id) {
    return SettingsTable()[static_cast<std::size_t>(id)];
}

std::string UserKey(const SettingDefinition& setting) {
    std::string key = setting.Control;
    // The spaces are part of the key, as lookups trim only its ends: "CheckBox_FPS" has 12
    // characters, so six spaces come before ".Checked". A name longer than 18 would be cut.
    key.resize(18, ' ');
    return key + (setting.Kind == SettingKind::Position ? ".Position" : ".Checked");
}

SettingValues ReadDefaultSettings(const std::filesystem::path& settingsTxt) {
    const IniFile file(settingsTxt);
    SettingValues values{};
    for (const SettingDefinition& setting : SettingsTable()) {
        int& value = ValueOf(values, setting.Id);
        if (setting.Kind == SettingKind::Position) {
            value = file.ReadInteger(DefaultsSection, setting.DefaultKey, setting.BuiltInDefault);
        } else {
            // Any nonzero number counts as on, so a 5 in the file becomes 1.
            value = file.ReadBool(DefaultsSection, setting.DefaultKey, setting.BuiltInDefault != 0) ? 1 : 0;
        }
    }
    return values;
}

}  // namespace drellion
