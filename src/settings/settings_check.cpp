// Checking stored and given settings against the settings table.
#include "settings/settings_check.h"

#include <algorithm>
#include <cctype>

#include "settings/ini_file.h"

namespace drellion {
namespace {

// True when the two texts are equal without regard to ASCII case.
bool SameName(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

// The override for `setting`, the last one given when there are several.
const std::string* OverrideOf(const SettingOverrides& overrides, const SettingDefinition& setting) {
    const std::string* found = nullptr;
    for (const auto& [name, value] : overrides) {
        if (SameName(name, setting.Control)) found = &value;
    }
    return found;
}

// The value of `text` when it is a whole number inside the setting's range.
std::optional<int> ValidValue(const SettingDefinition& setting, std::string_view text) {
    std::string_view trimmed = text;
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.front()))) trimmed.remove_prefix(1);
    while (!trimmed.empty() && std::isspace(static_cast<unsigned char>(trimmed.back()))) trimmed.remove_suffix(1);
    const std::optional<int> value = ParseIniInteger(trimmed);
    if (!value || *value < setting.Min || *value > setting.Max) return std::nullopt;
    return value;
}

// The partner of a clock format's radio button.
std::optional<SettingId> OtherClockFormat(SettingId id) {
    if (id == SettingId::Clock12) return SettingId::Clock24;
    if (id == SettingId::Clock24) return SettingId::Clock12;
    return std::nullopt;
}

}  // namespace

CheckedSettings CheckUserSettings(std::string_view stored, const SettingOverrides& overrides,
                                  const SettingValues& defaults) {
    CheckedSettings checked{std::string(stored), {}};
    std::vector<SettingId> clearedByOverride;
    for (const SettingDefinition& setting : SettingsTable()) {
        const std::string key = UserKey(setting);
        const std::string* given = OverrideOf(overrides, setting);
        const std::optional<std::string> storedValue = FindIniValue(checked.Text, UserSettingsSection, key);
        if (!given && !storedValue) continue;  // the default applies anyway
        const std::string text = given ? *given : *storedValue;
        std::optional<int> value = ValidValue(setting, text);
        if (!value) {
            value = ValueOf(defaults, setting.Id);
            checked.Complaints.push_back(std::string(setting.Control) + (given ? " (address)" : " (stored)") + ": \"" +
                                         text + "\" is not a value from " + std::to_string(setting.Min) + " to " +
                                         std::to_string(setting.Max) + "; the default " + std::to_string(*value) +
                                         " is used");
        } else if (!given) {
            continue;  // a good stored value stays as it is written
        }
        checked.Text = SetIniValue(checked.Text, UserSettingsSection, key, std::to_string(*value));
        if (given && *value == 1 && OtherClockFormat(setting.Id)) clearedByOverride.push_back(*OtherClockFormat(setting.Id));
    }
    for (const SettingId id : clearedByOverride) {
        const SettingDefinition& other = DefinitionOf(id);
        if (!OverrideOf(overrides, other)) checked.Text = SetIniValue(checked.Text, UserSettingsSection, UserKey(other), "0");
    }
    return checked;
}

}  // namespace drellion
