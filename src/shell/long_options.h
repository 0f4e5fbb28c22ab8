// The GNU-style options of the Linux command line ("--root", "--idle", "--help", ...): a
// command line with one that cannot be understood never starts the show. The screen-saver
// switches ("/s", "-c", ...) keep their own grammar, where an unknown letter runs the show.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace drellion {

// Why the Linux command line `arguments` (the program's name not included) cannot run: an
// argument starting with "--" that is no option of the mode asked for, or an option without
// its value or in the wrong place. Nothing when the command line may go on to its mode; a
// hack's command line ("--root", "--window-id") is judged by ParseHackArguments.
std::optional<std::string> LongOptionProblem(const std::vector<std::string>& arguments);

}  // namespace drellion
