// The user settings file as the settings dialog reads and writes it.
#pragma once

#include <filesystem>

#include <optional>

#include "settings/monitor_mode.h"
#include "settings/settings_table.h"

namespace drellion {

// The eight values the dialog starts from: each key of the user file, or its default from
// settings.txt (or the built-in one). Flags come as 0 or 1; positions as read, unclamped.
SettingValues ReadDialogSettings(const std::filesystem::path& settingsTxt, const std::filesystem::path& userFile);

// The monitor choice of the user file: primary unless its Monitors key says all.
MonitorMode ReadMonitorChoice(const std::filesystem::path& userFile);

// Writes the eight values (and the monitor choice, when given, as "Monitors", and the idle
// minutes, when given, as "IdleMinutes") to the user file: its section line when missing, then each key
// with its inner spaces and no spaces around "=", an existing key replaced where it stands,
// a new one appended to the section, everything else in the file kept. The whole file is
// replaced at once through a temporary file, so a failure leaves the old file untouched.
// Throws IniWriteError ("Unable to write to <path>").
void WriteUserSettings(const std::filesystem::path& userFile, const SettingValues& values,
                       std::optional<MonitorMode> monitors = std::nullopt,
                       std::optional<int> idleMinutes = std::nullopt);

}  // namespace drellion
