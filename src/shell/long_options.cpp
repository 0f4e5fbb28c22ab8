// The check of the Linux command line's GNU-style options before any mode starts.
#include "shell/long_options.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "files/messages.h"
#include "shell/hack_arguments.h"

namespace drellion {
namespace {

// Options answered only when they are the whole command line.
constexpr std::array<std::string_view, 3> StandAloneOptions = {"--help", "--version", "--list-resources"};

// True for an argument that names a hack (in either spelling), so that the hack's own parser
// judges the whole command line.
bool NamesHack(const std::string& argument) {
    return argument == "--root" || argument == "-root" || argument == "--window-id" || argument == "-window-id";
}

// True for one of the settings a hack's command line takes ("--fps", "--volume", ...): the
// hack's parser knows it, with or without a value after it.
bool IsHackSetting(const std::string& option) {
    for (const std::vector<std::string>& probe :
         {std::vector<std::string>{"--root", option}, std::vector<std::string>{"--root", option, "1"}}) {
        try {
            ParseHackArguments(probe, nullptr);
            return true;
        } catch (const HackArgumentError& error) {
            if (error.Id() != MessageId::UnknownOption) return true;  // known, its value judged
        }
    }
    return false;
}

}  // namespace

std::optional<std::string> LongOptionProblem(const std::vector<std::string>& arguments) {
    if (std::any_of(arguments.begin(), arguments.end(), NamesHack)) return std::nullopt;
    std::vector<std::string> rest = arguments;
    if (!rest.empty() && rest.front() == "--x11") rest.erase(rest.begin());
    if (!rest.empty() && rest.front() == "--idle") {
        if (rest.size() == 1) return MessageText(MessageId::IdleMinutesMissing);
        if (rest.size() > 2) return MessageText(MessageId::OptionStandsAlone, {"--idle MINUTES"});
        return std::nullopt;  // the minutes are judged by the idle mode
    }
    for (const std::string& argument : rest) {
        if (argument.rfind("--", 0) != 0) continue;
        const bool standAlone =
            std::find(StandAloneOptions.begin(), StandAloneOptions.end(), argument) != StandAloneOptions.end();
        // Alone on the command line, these were answered before any check.
        if (standAlone && arguments.size() == 1) return std::nullopt;
        if (standAlone || argument == "--idle") return MessageText(MessageId::OptionStandsAlone, {argument});
        if (argument == "--x11") return MessageText(MessageId::X11OptionNotFirst);
        if (IsHackSetting(argument)) return MessageText(MessageId::OptionNeedsHackMode, {argument});
        return MessageText(MessageId::UnknownOption, {argument});
    }
    return std::nullopt;
}

}  // namespace drellion
