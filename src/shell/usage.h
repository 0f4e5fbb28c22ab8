// What "-h"/"--help" and "--version" print on Linux, where they are answered before the
// screen-saver command line (Windows keeps that command line's meaning for every argument).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace drellion {

// The text to print for a request for help or the version; nothing for any other command
// line (the program's name not included).
std::optional<std::string> AnswerInfoRequest(const std::vector<std::string>& arguments);

// The usage: every mode and every option of the hack command line, with their ranges.
std::string UsageText();

}  // namespace drellion
