// The screen-saver command line: "/s", "/c", "/p ID", "/a", "/u ID", "/f", "/9", "/r" or none.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "files/messages.h"

namespace drellion {

// The launch modes as the program names them.
inline constexpr std::string_view ModePasswordChange = "a";
inline constexpr std::string_view ModeSettings = "c";
inline constexpr std::string_view ModePreview = "p";
inline constexpr std::string_view ModeFirstLaunch = "First_Launch";
inline constexpr std::string_view ModeFromSettingsPreview = "FullScreen_from_SettingsPreview";

// What the command line asks for.
struct CommandLine {
    std::string SaverMode;        // one of the modes above, or empty for the full-screen show
    std::int32_t HostWindow = 0;  // the second argument, 0 when there is none
};

// Raised when the second argument is not a decimal integer; the message is
// "'<text>' is not a valid integer value".
class CommandLineError : public SaverError {
public:
    explicit CommandLineError(std::string_view text);
};

// Reads the first two arguments (the program's name not included). The window number is
// converted first, in every mode; a longer first argument counts by its second character.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// True when the command line opens the settings dialog ("/c", "/r", none, and the first
// launch's "/f" and "/9"); a window number that cannot be read makes it false (the show's
// program reports that).
bool IsSettingsLaunch(const std::vector<std::string>& arguments);

// A window number: a signed 32-bit decimal integer, blanks around it allowed.
std::int32_t ParseWindowNumber(std::string_view text);

}  // namespace drellion
