// The command-line table: modes by the first argument's letter, the window number second.
#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

TEST(CommandLine, ChoosesTheModeByTheFirstArgument) {
    struct Case {
        std::vector<std::string> Arguments;
        // The show itself has the empty mode, which is also what an unknown letter gets.
        std::string_view Mode;
        std::int32_t Host;
    };
    // The mode comes from the second character of the first argument, or from its only character
    // when there is just one, as in "c". The window comes from the second argument alone: the
    // number in "/c:5678" is not read and the host stays 0. An empty first argument means the
    // settings, and a window number after it still counts.
    const Case cases[] = {
        {{}, ModeSettings, 0},
        {{""}, ModeSettings, 0},
        {{"", "77"}, ModeSettings, 77},
        {{"/S"}, "", 0},
        {{"/s"}, "", 0},
        {{"S"}, "", 0},
        {{"-s"}, "", 0},
        {{"/x"}, "", 0},
        {{"/1"}, "", 0},
        {{"/"}, "", 0},
        {{"/c:5678"}, ModeSettings, 0},
        {{"/C"}, ModeSettings, 0},
        {{"/r"}, ModeSettings, 0},
        {{"c"}, ModeSettings, 0},
        {{"/p", "1234"}, ModePreview, 1234},
        {{"/P", "-5"}, ModePreview, -5},
        {{"/a", "42"}, ModePasswordChange, 42},
        {{"/u", "1234"}, ModeFromSettingsPreview, 1234},
        {{"/f"}, ModeFirstLaunch, 0},
        {{"/9"}, ModeFirstLaunch, 0},
        {{"/sx"}, "", 0},          // only the second character counts
        {{"xpz", "3"}, ModePreview, 3},
        {{"/s", "1", "ignored"}, "", 1},
    };
    for (const Case& c : cases) {
        const CommandLine line = ParseCommandLine(c.Arguments);
        std::string shown;
        // Brackets keep an empty argument visible in a failure message.
        for (const auto& a : c.Arguments) shown += "[" + a + "]";
        EXPECT_EQ(line.SaverMode, c.Mode) << shown;
        EXPECT_EQ(line.HostWindow, c.Host) << shown;
    }
}

TEST(CommandLine, ABadWindowNumberIsAConversionErrorInEveryMode) {
    // Hexadecimal is refused here, and 99999999999 is a plain decimal number that does not fit in
    // 32 bits. A lone minus sign has no digits.
    for (const char* number : {"abc", "12x", "0x10", "1.5", "99999999999", "-"}) {
        // The number is converted whatever the mode, so even the show and the settings dialog
        // refuse a bad one.
        for (const char* mode : {"/p", "/s", "/c"}) {
            try {
                ParseCommandLine({mode, number});
                ADD_FAILURE() << mode << " " << number << " was accepted";
            } catch (const CommandLineError& error) {
                EXPECT_EQ(std::string(error.what()), "'" + std::string(number) + "' is not a valid integer value");
            }
        }
    }
    // Blanks around the number are accepted; this is the largest value a 32-bit signed window
    // number can hold.
    EXPECT_EQ(ParseWindowNumber(" 2147483647 "), 2147483647);
    EXPECT_EQ(ParseWindowNumber("+8"), 8);
}

TEST(CommandLine, OnlyTheDialogModesGoToTheSettingsProgram) {
    struct Case {
        std::vector<std::string> Arguments;
        bool Dialog;
    };
    // The answer depends on the whole command line, not only on the letter: "/c" alone is a dialog
    // launch, "/c x" is not. The unreadable number gives false here instead of an exception.
    const Case cases[] = {
        {{}, true},          {{"/c"}, true},         {{"/c:5678"}, true},   {{"/r"}, true},
        {{"/f"}, true},      {{"/9"}, true},         {{"", "77"}, true},    {{"/s"}, false},
        {{"/p", "5"}, false}, {{"/a", "5"}, false},   {{"/u", "5"}, false},  {{"/x"}, false},
        {{"/c", "x"}, false},  // the window number cannot be read: the show's program says so
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const auto& a : c.Arguments) shown += "[" + a + "]";
        EXPECT_EQ(IsSettingsLaunch(c.Arguments), c.Dialog) << shown;
    }
}

}  // namespace
}  // namespace drellion
