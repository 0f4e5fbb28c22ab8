// The user settings text of a show whose settings come from outside a settings dialog (a web
// page's stored text and its address's parameters): every value checked against the table.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "settings/settings_table.h"

namespace drellion {

// Named values given over the stored settings: a setting's control name ("CheckBox_FPS",
// "TrackBar_Volume", any case) and its value as text. Other names are not settings and are
// left alone.
using SettingOverrides = std::vector<std::pair<std::string, std::string>>;

// The text to read the settings from, and one line for each value that was not taken.
struct CheckedSettings {
    std::string Text;
    std::vector<std::string> Complaints;
};

// `stored` (user settings INI text, possibly empty) with the overrides put over it and every
// setting's value checked: a value that is not a whole number inside the setting's range is
// replaced by the setting's default (from `defaults`), with one complaint naming it. A clock
// format set to 1 by an override clears the other format. Keys and lines that need no change
// stay as they are.
CheckedSettings CheckUserSettings(std::string_view stored, const SettingOverrides& overrides,
                                  const SettingValues& defaults);

}  // namespace drellion
