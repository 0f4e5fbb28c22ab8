// Help and version on Linux: answered only for exactly one such argument, naming every option.
#include "shell/usage.h"

#include <gtest/gtest.h>

#include "files/saver_paths.h"

namespace drellion {
namespace {

// Checks a function that answers a lone help or version argument with a text and other command
// lines with an empty result, and the function that builds the help text. The first test ties the
// two together by comparing the help answer with UsageText; the second searches that text for
// options and phrases.
TEST(Usage, HelpAndVersionAnswerOnlyTheirOwnCommandLines) {
    for (const char* help : {"-h", "--help", "-help"}) {
        const auto answer = AnswerInfoRequest({help});
        ASSERT_TRUE(answer) << help;
        EXPECT_EQ(*answer, UsageText());
    }
    const auto version = AnswerInfoRequest({"--version"});
    ASSERT_TRUE(version);
    // With position 0, rfind can match only at the very start, so this tests the prefix whatever
    // version follows it.
    EXPECT_EQ(version->rfind("drellion ", 0), 0u);
    EXPECT_EQ(version->back(), '\n');
    // The refused cases include no argument at all, help joined by a second argument, and a longer
    // word that merely begins with --help.
    for (const std::vector<std::string>& other :
         {std::vector<std::string>{}, {"/s"}, {"--root"}, {"--help", "/s"}, {"--helpme"}, {"/h"}}) {
        EXPECT_FALSE(AnswerInfoRequest(other)) << ::testing::PrintToString(other);
    }
}

TEST(Usage, NamesEveryOptionOfTheHackCommandLineWithItsRange) {
    const std::string text = UsageText();
    for (const char* option : {"--root", "--window-id", "--volume N", "--gamma N", "--music", "--no-music", "--fps",
                               "--no-fps", "--mouse-exit", "--no-mouse-exit", "--clock", "--no-clock", "--clock-12h",
                               "--clock-24h", "/s", "/p ID", "/u ID", "/f", "--version", "--x11", "--idle MINUTES"}) {
        EXPECT_NE(text.find(option), std::string::npos) << option;
    }
    EXPECT_NE(text.find("music volume, 0 to 99"), std::string::npos);
    // Only what works on Linux, and where the saved settings are.
    EXPECT_EQ(text.find("/a"), std::string::npos);
    EXPECT_NE(text.find("fractions such as 0.5"), std::string::npos);
    EXPECT_NE(text.find(std::string("drellion/") + UserSettingsFileName), std::string::npos);
    // The line break is part of the searched phrase, so wrapping this sentence elsewhere in the
    // help text fails here.
    EXPECT_NE(text.find("takes its\ndefault, not the saved one"), std::string::npos);
    EXPECT_NE(text.find("gamma in per cent, 30 to 150"), std::string::npos);
}

}  // namespace
}  // namespace drellion
