// Reading and writing the idle process's keys of the user file.
#include "settings/idle_choice.h"

#include <string>

#include "settings/ini_file.h"
#include "settings/settings_table.h"

namespace drellion {

// Keeps the idle process's choices in the user file, checking the minutes when they are read, not
// when they are written.
IdleChoice ReadIdleChoice(const std::filesystem::path& userFile) {
    const IniFile user(userFile);
    IdleChoice choice;
    const int minutes = user.ReadInteger(UserSettingsSection, IdleMinutesKey, 0);
    // Minutes outside the dialog's range become 0, not the nearest limit, just like a missing key.
    choice.Minutes = (minutes >= MinIdleDialogMinutes && minutes <= MaxIdleDialogMinutes) ? minutes : 0;
    choice.SkipsFullScreen = user.ReadBool(UserSettingsSection, IdleSkipsFullScreenKey, true);
    return choice;
}

void WriteIdleMinutes(const std::filesystem::path& userFile, int minutes) {
    IniFile(userFile).WriteString(UserSettingsSection, IdleMinutesKey, std::to_string(minutes));
}

}  // namespace drellion
