// Parsing of the screen-saver command line into a launch mode and a host window.
#include "shell/command_line.h"

#include <charconv>

namespace drellion {

CommandLineError::CommandLineError(std::string_view text) : SaverError(MessageId::NotAnInteger, {text}) {}

std::int32_t ParseWindowNumber(std::string_view text) {
    std::string_view digits = text;
    while (!digits.empty() && (digits.front() == ' ' || digits.front() == '\t')) digits.remove_prefix(1);
    while (!digits.empty() && (digits.back() == ' ' || digits.back() == '\t')) digits.remove_suffix(1);
    // std::from_chars takes a leading minus but no plus, so the plus is removed here.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // `end` must reach the last digit, or "12x" would pass as 12; a number beyond 32 bits sets
    // `error`. The exception quotes `text` as given, blanks included.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) throw CommandLineError(text);
    return value;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine result;
    // This runs before the mode is looked at, so a bad number throws even for "/c". An empty
    // second argument counts as none and leaves 0.
    if (arguments.size() >= 2 && !arguments[1].empty()) result.HostWindow = ParseWindowNumber(arguments[1]);
    if (arguments.empty() || arguments[0].empty()) {
        result.SaverMode = ModeSettings;
        return result;
    }
    // The first character is skipped without checking what it is: "/p", "-p" and "/p:7" all give
    // 'p'. A single character stands for itself, so "p" works too.
    const char letter = arguments[0].size() > 1 ? arguments[0][1] : arguments[0][0];
    switch (letter) {
    case 'a': case 'A': result.SaverMode = ModePasswordChange; break;
    case 'c': case 'C': case 'r': case 'R': result.SaverMode = ModeSettings; break;
    case 'p': case 'P': result.SaverMode = ModePreview; break;
    case 'u': case 'U': result.SaverMode = ModeFromSettingsPreview; break;
    case 'f': case 'F': case '9': result.SaverMode = ModeFirstLaunch; break;
    default: break;  // "s" and every other letter run the show
    }
    return result;
}

bool IsSettingsLaunch(const std::vector<std::string>& arguments) {
    try {
        // The full parse is used so that both functions agree on the letters; it throws on an
        // unreadable window number before any mode is chosen.
        const std::string mode = ParseCommandLine(arguments).SaverMode;
        return mode == ModeSettings || mode == ModeFirstLaunch;
    } catch (const CommandLineError&) {
        return false;
    }
}

}  // namespace drellion
