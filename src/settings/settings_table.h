// The eight stored settings, declared once: keys, kinds, defaults and ranges.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "files/saver_paths.h"

namespace drellion {

// Section of the user settings file.
inline constexpr const char* UserSettingsSection = "Adjustment_Form_Section";

// The stored settings, in the order they are read and written.
enum class SettingId { Volume, Gamma, Music, Fps, Mouse, ShowTime, Clock12, Clock24 };

// A track-bar position or a check-box / radio-button state.
enum class SettingKind { Position, Checked };

// Everything the store and the dialog know about one setting.
struct SettingDefinition {
    SettingId Id;
    const char* Control;     // the dialog control that shows it
    SettingKind Kind;
    const char* DefaultKey;  // its key in settings.txt
    int ShippedDefault;      // its value in the settings.txt we ship
    int BuiltInDefault;      // used when settings.txt lacks the key
    int DesignValue;         // what the dialog's control holds before the stored settings load
    int Min, Max;            // the control's range (0..1 for flags)
};

inline constexpr int SettingCount = 8;

// The table of the eight settings, in their fixed order.
const std::array<SettingDefinition, SettingCount>& SettingsTable();

// The table row of one setting.
const SettingDefinition& DefinitionOf(SettingId id);

// The key in the user file: the control's name padded to 18 characters, then ".Position"
// for track bars or ".Checked" for check boxes and radio buttons.
std::string UserKey(const SettingDefinition& setting);

// One value per setting, indexed by SettingId.
using SettingValues = std::array<int, SettingCount>;

// The value of one setting.
inline int& ValueOf(SettingValues& values, SettingId id) {
    return values[static_cast<std::size_t>(id)];
}
inline int ValueOf(const SettingValues& values, SettingId id) {
    return values[static_cast<std::size_t>(id)];
}

// The defaults: each key of settings.txt, or the built-in default when the file, the key or
// a number is missing (flags read as 0 or 1).
SettingValues ReadDefaultSettings(const std::filesystem::path& settingsTxt);

}  // namespace drellion
