// The Linux command line's GNU-style options: a typo never starts the show, the screen-saver
// switches keep their grammar, and each refusal names what is wrong.
#include "shell/long_options.h"

#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace drellion {
namespace {

TEST(LongOptions, CommandLinesThatCannotBeUnderstoodAreRefusedWithTheirReason) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--fsp"}, "unknown option '--fsp'"},
        {{"--idel", "5"}, "unknown option '--idel'"},
        {{"--x11", "--fsp"}, "unknown option '--fsp'"},
        {{"/s", "--fsp"}, "unknown option '--fsp'"},
        {{"--"}, "unknown option '--'"},
        {{"--fps"}, "--fps goes with --root or --window-id"},
        {{"/s", "--volume", "20"}, "--volume goes with --root or --window-id"},
        {{"--monitors", "all"}, "--monitors goes with --root or --window-id"},
        {{"--idle"}, "--idle needs a number of minutes"},
        {{"--x11", "--idle"}, "--idle needs a number of minutes"},
        {{"--idle", "5", "/s"}, "--idle MINUTES takes no other arguments"},
        {{"/s", "--idle", "5"}, "--idle takes no other arguments"},
        {{"--help", "/s"}, "--help takes no other arguments"},
        {{"--x11", "--version"}, "--version takes no other arguments"},
        {{"/c", "--x11"}, "--x11 goes first, before the mode"},
    };
    for (const auto& [arguments, message] : cases) {
        EXPECT_EQ(LongOptionProblem(arguments), message) << ::testing::PrintToString(arguments);
    }
}

TEST(LongOptions, ModesAndScreenSaverSwitchesGoOn) {
    const std::vector<std::string> fine[] = {
        {},
        {"/s"},
        {"-s"},
        {"/c"},
        {"/p", "1234"},
        {"--x11", "/s"},
        {"--idle", "0.5"},
        {"--x11", "--idle", "5"},
        {"--help"},
        {"--version"},
        {"--list-resources"},
        // A single switch with a letter of no mode still runs the show, as screen-saver hosts rely on.
        {"/x"},
        {"-q"},
        {"-fps"},
        // A hack's command line is judged by its own parser, its errors included.
        {"--root", "--fsp"},
        {"--fps", "--window-id", "12"},
        {"-root", "--volume", "20"},
    };
    for (const std::vector<std::string>& arguments : fine) {
        EXPECT_EQ(LongOptionProblem(arguments), std::nullopt) << ::testing::PrintToString(arguments);
    }
    // The switches that pass keep their meaning.
    EXPECT_EQ(ParseCommandLine({"/x"}).SaverMode, "");
    EXPECT_EQ(ParseCommandLine({"-q"}).SaverMode, "");
}

}  // namespace
}  // namespace drellion
