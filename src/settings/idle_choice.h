// How the idle process of Linux desks starts the show: the user file's Linux-only keys
// "IdleMinutes" (the dialog's "Start after [N] minutes of inactivity"; 0 or missing: off) and
// "IdleSkipsFullScreen" (1, the default: no show while the focused window is full screen).
#pragma once

#include <filesystem>

namespace drellion {

inline constexpr const char* IdleMinutesKey = "IdleMinutes";
inline constexpr const char* IdleSkipsFullScreenKey = "IdleSkipsFullScreen";

// The minutes the dialog offers: 1 to a day.
inline constexpr int MinIdleDialogMinutes = 1;
inline constexpr int MaxIdleDialogMinutes = 1440;
// What the dialog's minutes show while the idle process is off.
inline constexpr int DefaultIdleDialogMinutes = 5;

struct IdleChoice {
    int Minutes = 0;  // 0: the idle process is off
    bool SkipsFullScreen = true;
};

// The choice in the user file; a missing file or key gives the defaults, minutes out of range
// give 0 (off).
IdleChoice ReadIdleChoice(const std::filesystem::path& userFile);

// Writes the minutes (0: off) to the user file, the rest of it kept. Throws IniWriteError.
void WriteIdleMinutes(const std::filesystem::path& userFile, int minutes);

}  // namespace drellion
