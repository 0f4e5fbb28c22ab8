// The hack command line: where to draw, and the settings it overrides for the run.
#include "shell/hack_arguments.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

TEST(HackArguments, RootAndWindowIdForms) {
    struct Case {
        std::vector<std::string> Arguments;
        // The window id the environment supplies as text; null and the empty string both mean that
        // there is none.
        const char* Environment;
        std::uint64_t Window;
        bool Root;
    };
    // A window id on the command line wins over the environment, and the environment is used only
    // with the root form. So "--window-id 0X1f" with "99" draws in 0x1f, while "-root" with
    // "12345" draws in 12345 and no longer counts as the root window. Ids may be decimal or
    // hexadecimal, options may have one dash or two, and their order does not matter.
    const Case cases[] = {
        {{"-root"}, nullptr, 0, true},
        {{"--root"}, "", 0, true},
        {{"--root"}, "0x2a00003", 0x2a00003, false},
        {{"-root"}, "12345", 12345, false},
        {{"-window-id", "777"}, nullptr, 777, false},
        {{"--window-id", "0X1f"}, "99", 0x1f, false},
        // The settings app's preview: the pane's command with the preview window added.
        {{"--root", "--window-id", "0x3c00007"}, "42", 0x3c00007, false},
        {{"-window-id", "0x3c00007", "-root"}, nullptr, 0x3c00007, false},
        {{"--gamma", "80", "--root", "--no-music"}, nullptr, 0, true},
        {{"--fps", "-window-id", "31"}, "42", 31, false},
    };
    for (const Case& c : cases) {
        const auto hack = ParseHackArguments(c.Arguments, c.Environment);
        // The lines below dereference the result, so an empty one has to end the test.
        ASSERT_TRUE(hack) << c.Arguments[0];
        EXPECT_EQ(hack->Window, c.Window) << c.Arguments[0];
        EXPECT_EQ(hack->RootWindow, c.Root) << c.Arguments[0];
    }
    // Without a root or window option the command line is not a hack's, and the result is empty
    // rather than an error. The environment's "5" does not change that, nor does a setting such as
    // "--gamma 80" on its own.
    for (const std::vector<std::string>& other :
         {std::vector<std::string>{}, {"/s"}, {"/p", "12"}, {"root"}, {"-s"}, {"--gamma", "80"}}) {
        EXPECT_FALSE(ParseHackArguments(other, "5")) << (other.empty() ? "none" : other[0]);
    }
}

TEST(HackArguments, BadFormsAreClearErrors) {
    // Once the root or window option is there, a mistake throws instead of giving an empty result.
    // 100 and 29 lie one step outside the ranges of volume and gamma, and "1e2" is no whole number
    // even though it could be read as 100.
    const std::vector<std::vector<std::string>> bad = {
        {"--window-id"}, {"--window-id", "0"}, {"--window-id", "zz"}, {"--root", "--bogus"}, {"--root", "--window-id"},
        {"--root", "--volume"}, {"--root", "--volume", "100"}, {"--root", "--gamma", "29"}, {"--root", "--gamma", "1e2"},
        {"--root", "--monitors", "both"}, {"--root", "--monitors"},
    };
    for (const auto& arguments : bad) EXPECT_THROW(ParseHackArguments(arguments, nullptr), HackArgumentError) << arguments.back();
    // The id from the environment is checked as strictly as one from the command line.
    EXPECT_THROW(ParseHackArguments({"--root"}, "0xnope"), HackArgumentError);
}

TEST(HackArguments, IdsBeyondTheProtocols29BitsAreWindowsThatDoNotExist) {
    // 0x1fffffff has all 29 bits set and is the same number as 536870911 below: the largest id
    // still taken.
    EXPECT_EQ(ParseHackArguments({"--window-id", "0x1fffffff"}, nullptr)->Window, MaxXWindowId);
    EXPECT_EQ(ParseHackArguments({"--root"}, "536870911")->Window, MaxXWindowId);
    // The first is one past the largest id. The next two are the same number, which cut to 32 bits
    // would become 0x545, an id that looks valid and may belong to another window. The last does
    // not even fit in 64 bits.
    const char* wide[] = {"0x20000000", "0x100000545", "4294968645", "0xffffffffffffffff", "99999999999999999999999"};
    for (const char* id : wide) {
        // Each id is tried both as an option's value and through the environment, and has to give
        // the same message.
        for (const auto& [arguments, environment] :
             {std::pair<std::vector<std::string>, const char*>{{"--window-id", id}, nullptr}, {{"--root"}, id}}) {
            try {
                ParseHackArguments(arguments, environment);
                ADD_FAILURE() << id << " was taken";
            } catch (const HackArgumentError& error) {
                // The error is that of a window that does not exist, not that of a malformed
                // number, and it quotes the id as it was typed.
                EXPECT_EQ(std::string(error.what()), MessageText(MessageId::NoSuchWindow, {id})) << id;
            }
        }
    }
}

TEST(HackArguments, AMissingValueSaysWhatTheOptionNeeds) {
    // The message shows the option with two dashes even when it was typed with one, as "-gamma" is
    // here. An option missing its value is told what it accepts.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--root", "--volume"}, "--volume needs a value from 0 to 99"},
        {{"-root", "-gamma"}, "--gamma needs a value from 30 to 150"},
        {{"--root", "--monitors"}, "--monitors needs a value: primary or all"},
        {{"--root", "--fsp"}, "unknown option '--fsp'"},
    };
    for (const auto& [arguments, message] : cases) {
        try {
            ParseHackArguments(arguments, nullptr);
            ADD_FAILURE() << message;
        } catch (const HackArgumentError& error) {
            EXPECT_EQ(std::string(error.what()), message);
        }
    }
}

TEST(HackArguments, NumbersTakeTheRangesOfTheDialogsTrackBars) {
    struct Case {
        const char* Option;
        // A pointer to the member the option fills, so one loop can check both options.
        std::optional<int> SettingsOverrides::*Field;
        int Low, High;
    };
    // The dialog's volume track bar runs from 0 to 99 (its label reads 100% at 99).
    for (const Case& c : {Case{"--volume", &SettingsOverrides::Volume, 0, 99},
                          Case{"--gamma", &SettingsOverrides::Gamma, 30, 150}}) {
        // Both ends belong to the range.
        for (const int inside : {c.Low, c.High}) {
            const auto hack = ParseHackArguments({"--root", c.Option, std::to_string(inside)}, nullptr);
            ASSERT_TRUE(hack) << c.Option;
            EXPECT_EQ(hack->Overrides.*c.Field, inside) << c.Option;
        }
        // One step beyond each end: -1 and 100 for the volume, 29 and 151 for gamma.
        for (const int outside : {c.Low - 1, c.High + 1}) {
            EXPECT_THROW(ParseHackArguments({"--root", c.Option, std::to_string(outside)}, nullptr), HackArgumentError)
                << c.Option << " " << outside;
        }
    }
}

TEST(HackArguments, OverridesReplaceTheStoredSettings) {
    const auto hack = ParseHackArguments({"--root", "--no-music", "--fps", "--mouse-exit", "--gamma", "150",
                                          "--clock-24h", "--volume", "80", "--monitors", "all"},
                                         nullptr);
    ASSERT_TRUE(hack);
    EXPECT_EQ(hack->Overrides.Volume, 80);
    SaverSettings stored;
    // The stored 12-hour clock is on, so the run shows whether "--clock-24h" also turns it off.
    stored.Clock12h = true;
    const SaverSettings run = ApplyOverrides(stored, hack->Overrides);
    EXPECT_FALSE(run.MusicEnabled);
    EXPECT_TRUE(run.ShowFps);
    EXPECT_TRUE(run.ExitOnMouseMove);
    EXPECT_TRUE(run.GammaChanged);
    // The option takes the track bar's position, and the settings hold the exponent made from it:
    // position 150 gives 0.3.
    EXPECT_DOUBLE_EQ(run.GammaExponent, 0.3);
    EXPECT_FALSE(run.Clock12h);
    EXPECT_TRUE(run.Clock24h);
    EXPECT_EQ(run.Monitors, MonitorMode::All);

    // Switching the clock off has to clear both formats, whichever was stored.
    const SaverSettings noClock = ApplyOverrides(stored, ParseHackArguments({"-root", "-no-clock"}, nullptr)->Overrides);
    EXPECT_FALSE(noClock.Clock12h || noClock.Clock24h);
    // Asking for a clock without naming a format, over settings that were not loaded from a store,
    // gives the 12-hour one.
    const SaverSettings clockOn = ApplyOverrides(SaverSettings{}, ParseHackArguments({"-root", "-clock"}, nullptr)->Overrides);
    EXPECT_TRUE(clockOn.Clock12h);
    // Overrides that were not given are empty and leave the stored values alone, so a flag left
    // out does not count as switched off.
    const SaverSettings untouched = ApplyOverrides(stored, HackArguments{}.Overrides);
    EXPECT_TRUE(untouched.Clock12h);
    EXPECT_TRUE(untouched.MusicEnabled);
}

}  // namespace
}  // namespace drellion
