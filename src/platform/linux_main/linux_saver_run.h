// The saver's modes on Linux, shared by its two programs: drellion, which runs every mode but
// the settings dialog and hands that one to drellion-settings, and drellion-settings, which
// holds the GTK dialog (so that the show's start maps none of GTK's libraries).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/x11/x11_saver_platform.h"

namespace drellion {

// What differs between the two programs.
struct SaverProgram {
    std::filesystem::path Path;   // the saver's own program (drellion), as users start it
    SettingsDialogRunner Dialog;  // empty in drellion: the dialog modes go to drellion-settings
};

// Runs the mode the arguments ask for; the exit code. In drellion a dialog mode replaces the
// process by drellion-settings, or where that program cannot be started says so and touches
// nothing.
int RunSaver(const std::vector<std::string>& arguments, const SaverProgram& program);

// Where drellion-settings is beside the saver `program`: in the same folder (a build), else in
// ../libexec/drellion (an install in bin/).
std::vector<std::filesystem::path> SettingsProgramPlaces(const std::filesystem::path& program);

}  // namespace drellion
