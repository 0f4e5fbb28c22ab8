// LoadSettings for the show: defaults behind the user file, clock folding, gamma, volume.
#include "settings/saver_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "files/saver_paths.h"
#include "resources/find_resource.h"
#include "settings/settings_table.h"
#include "support/temp_folder.h"

namespace drellion {
namespace {

// The shipped settings.txt, as the program extracts it.
std::string ShippedSettingsTxt() {
    // Taking the embedded resource instead of a copy ties the expectations below to what is
    // shipped: changing a default there, such as the volume of 55, means changing these tests.
    const auto bytes = FindResource("Settings_txt", "TXT");
    return std::string(bytes.begin(), bytes.end());
}

// The optional tells "the audio callback was not called" from "it was called with 0"; the volume
// test needs both outcomes.
struct Loaded {
    SaverSettings Settings;
    std::optional<int> Volume;  // what reached the audio output, if anything
};

// Loads with an optional settings.txt and an optional user file body.
Loaded Load(const test::TempFolder& folder, std::optional<std::string> settingsTxt, std::optional<std::string> user) {
    // A body that is not given leaves its file unwritten, but does not delete one from an earlier
    // call in the same folder. Tests that reuse a folder therefore pass both bodies each time.
    SettingsFiles files{folder.Path() / "settings.txt", folder.Path() / UserSettingsFileName};
    if (settingsTxt) folder.Write("settings.txt", *settingsTxt);
    // The section header is added here, so the cases list bare key lines.
    if (user) folder.Write(UserSettingsFileName, "[Adjustment_Form_Section]\r\n" + *user);
    Loaded loaded;
    // The callback fills Volume while LoadSettings is still running. Assigning the result
    // afterwards touches Settings alone, so the volume survives.
    loaded.Settings = LoadSettings(files, [&](int volume) { loaded.Volume = volume; });
    return loaded;
}

// Two layers of defaults are told apart by the values in which they differ: the volume is 55 as
// shipped and 35 built in, and leaving on mouse movement is off as shipped and on built in.
TEST(LoadSettings, ShippedDefaultsAndBuiltInDefaults) {
    test::TempFolder folder;
    const Loaded shipped = Load(folder, ShippedSettingsTxt(), std::nullopt);
    EXPECT_EQ(shipped.Volume, 55);
    EXPECT_TRUE(shipped.Settings.MusicEnabled);
    EXPECT_FALSE(shipped.Settings.ShowFps);
    EXPECT_FALSE(shipped.Settings.ExitOnMouseMove);
    EXPECT_TRUE(shipped.Settings.Clock12h);
    EXPECT_FALSE(shipped.Settings.Clock24h);
    EXPECT_FALSE(shipped.Settings.GammaChanged);

    // A separate folder is needed, since the first one now holds a settings.txt.
    test::TempFolder empty;
    const Loaded builtIn = Load(empty, std::nullopt, std::nullopt);
    EXPECT_EQ(builtIn.Volume, 35);
    EXPECT_TRUE(builtIn.Settings.MusicEnabled);
    EXPECT_FALSE(builtIn.Settings.ShowFps);
    EXPECT_TRUE(builtIn.Settings.ExitOnMouseMove);
    EXPECT_TRUE(builtIn.Settings.Clock12h);
    EXPECT_FALSE(builtIn.Settings.Clock24h);
    EXPECT_FALSE(builtIn.Settings.GammaChanged);
}

TEST(LoadSettings, UserValuesOverrideTheDefaults) {
    struct Case {
        const char* User;
        bool Clock12, Clock24, Fps, Mouse;
    };
    // Keys a case leaves out keep their shipped values, hence the 12-hour clock in most rows. With
    // ShowTime at 0 neither clock shows, whatever the format buttons say. Any number other than 0
    // switches a box on, -1 and 0x10 included. In the last row the FPS key has too few spaces and
    // so is another key, and "yes" is no number, so both boxes stay at the shipped off.
    const Case cases[] = {
        {"CheckBox_ShowTime .Checked=0\r\nRadioButton_12    .Checked=1\r\n", false, false, false, false},
        // Both formats would draw two clocks over each other: the 12-hour one stays.
        {"RadioButton_12    .Checked=1\r\nRadioButton_24    .Checked=1\r\n", true, false, false, false},
        {"RadioButton_12    .Checked=0\r\nRadioButton_24    .Checked=1\r\n", false, true, false, false},
        {"checkbox_fps      .CHECKED = -1 \r\nCheckBox_Mouse    .Checked=0x10\r\n", true, false, true, true},
        {"CheckBox_FPS .Checked=1\r\nCheckBox_Mouse    .Checked=yes\r\n", true, false, false, false},
    };
    for (const Case& c : cases) {
        // A fresh folder per case keeps one case's user file from reaching the next.
        test::TempFolder folder;
        const Loaded loaded = Load(folder, ShippedSettingsTxt(), std::string(c.User));
        EXPECT_EQ(loaded.Settings.Clock12h, c.Clock12) << c.User;
        EXPECT_EQ(loaded.Settings.Clock24h, c.Clock24) << c.User;
        EXPECT_EQ(loaded.Settings.ShowFps, c.Fps) << c.User;
        EXPECT_EQ(loaded.Settings.ExitOnMouseMove, c.Mouse) << c.User;
    }
}

TEST(LoadSettings, GammaGivesTheRampExponent) {
    // Two formulas meet at 100. Up to there the exponent is the position divided by 10, so 99
    // gives 9.9 and 30 gives 3.0; above it the position is divided by 500, so 101 gives 0.202 and
    // 150 gives 0.3. Exactly 100 counts as unchanged, though an exponent of 10.0 is still filled
    // in.
    struct Case {
        int Gamma;
        bool Changed;
        double Exponent;
    };
    // Outside the track bar's 30 to 150 the nearest end is taken: no black or white show.
    for (const Case& c : {Case{100, false, 10.0}, Case{99, true, 9.9}, Case{101, true, 0.202}, Case{150, true, 0.3},
                          Case{30, true, 3.0}, Case{0, true, 3.0}, Case{-40, true, 3.0}, Case{29, true, 3.0},
                          Case{151, true, 0.3}, Case{100000, true, 0.3}}) {
        test::TempFolder folder;
        // The value is clamped before the formula: 0 becomes 30 and gives 3.0, and 100000 becomes
        // 150 and gives 0.3.
        const Loaded loaded =
            Load(folder, ShippedSettingsTxt(), "TrackBar_Gamma    .Position=" + std::to_string(c.Gamma) + "\r\n");
        EXPECT_EQ(loaded.Settings.GammaChanged, c.Changed) << c.Gamma;
        // The exponents come from floating-point arithmetic, so the comparison allows for the last
        // few bits.
        EXPECT_DOUBLE_EQ(loaded.Settings.GammaExponent, c.Exponent) << c.Gamma;
    }
}

TEST(LoadSettings, TheMonitorsKeyChoosesAllOnlyWhenItSaysSo) {
    struct Case {
        std::optional<std::string> User;
        MonitorMode Expected;
    };
    // A missing user file, a file without the key and an unknown word such as "both" all end at
    // the primary monitor.
    const Case cases[] = {
        {std::nullopt, MonitorMode::Primary},
        {"TrackBar_Volume   .Position=40\r\n", MonitorMode::Primary},
        {"Monitors=all\r\n", MonitorMode::All},
        {"Monitors=primary\r\n", MonitorMode::Primary},
        {"Monitors=both\r\n", MonitorMode::Primary},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        EXPECT_EQ(Load(folder, ShippedSettingsTxt(), c.User).Settings.Monitors, c.Expected) << c.User.value_or("none");
    }
}

TEST(LoadSettings, VolumePassesWithinItsRangeAndOnlyWithMusicOn) {
    test::TempFolder folder;
    // Numbers out of range move to the nearest end, 150 to 99 and -3 to 0, instead of falling back
    // to the default.
    EXPECT_EQ(Load(folder, ShippedSettingsTxt(), "TrackBar_Volume   .Position=150\r\n").Volume, 99);
    EXPECT_EQ(Load(folder, ShippedSettingsTxt(), "TrackBar_Volume   .Position=-3\r\n").Volume, 0);
    EXPECT_EQ(Load(folder, ShippedSettingsTxt(), "TrackBar_Volume   .Position=0x10\r\n").Volume, 16);
    // Text that is no number falls back to the shipped 55, neither to an end of the range nor to
    // the built-in 35.
    EXPECT_EQ(Load(folder, ShippedSettingsTxt(), "TrackBar_Volume   .Position=junk\r\n").Volume, 55);
    // The volume of 7 is valid, yet with music off the callback must not run at all; a call with 0
    // would fail here.
    const Loaded off = Load(folder, ShippedSettingsTxt(), "CheckBox_Music    .Checked=0\r\nTrackBar_Volume   .Position=7\r\n");
    EXPECT_FALSE(off.Settings.MusicEnabled);
    EXPECT_EQ(off.Volume, std::nullopt);
}

TEST(LoadSettings, EachValueNotTakenAsWrittenGivesOneWarningWithKeyValueAndValueUsed) {
    struct Case {
        const char* User;
        std::vector<std::string> Warnings;  // after "<file>: "
    };
    // Each message names the value really used, which depends on the fault: the default for text
    // that is no number, the nearest end for a number out of range, and 1 for a check box set to
    // 2. The first row, with its gamma right at the upper end of 150, must stay silent. Two clock
    // formats give one joint warning, not one for each button.
    const Case cases[] = {
        {"TrackBar_Volume   .Position=55\r\nTrackBar_Gamma    .Position=150\r\nCheckBox_FPS      .Checked=1\r\n"
         "RadioButton_24    .Checked=1\r\nRadioButton_12    .Checked=0\r\nMonitors=all\r\n",
         {}},
        {"TrackBar_Volume   .Position=loud\r\n",
         {"TrackBar_Volume   .Position=loud is not a number; using 55"}},
        {"TrackBar_Gamma    .Position=999\r\n",
         {"TrackBar_Gamma    .Position=999 is outside 30 to 150; using 150"}},
        {"TrackBar_Volume   .Position=100\r\nTrackBar_Gamma    .Position=12\r\n",
         {"TrackBar_Volume   .Position=100 is outside 0 to 99; using 99",
          "TrackBar_Gamma    .Position=12 is outside 30 to 150; using 30"}},
        {"RadioButton_12    .Checked=1\r\nRadioButton_24    .Checked=1\r\n",
         {"RadioButton_12    .Checked=1 and RadioButton_24    .Checked=1 ask for both clock formats; "
          "using RadioButton_24    .Checked=0"}},
        {"CheckBox_FPS      .Checked=yes\r\nCheckBox_Mouse    .Checked=2\r\n",
         {"CheckBox_FPS      .Checked=yes is not a number; using 0",
          "CheckBox_Mouse    .Checked=2 is neither 0 nor 1; using 1"}},
        {"Monitors=both\r\n", {"Monitors=both is neither primary nor all; using primary"}},
        // A format's buttons are not read as clocks while the clock is off, but still checked.
        {"CheckBox_ShowTime .Checked=0\r\nRadioButton_12    .Checked=1\r\nRadioButton_24    .Checked=1\r\n", {}},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        // The files are written here and not through Load, because Load passes no warning callback
        // and does not hand back the path that starts each message.
        folder.Write("settings.txt", ShippedSettingsTxt());
        folder.Write(UserSettingsFileName, std::string("[Adjustment_Form_Section]\r\n") + c.User);
        const SettingsFiles files{folder.Path() / "settings.txt", folder.Path() / UserSettingsFileName};
        std::vector<std::string> warnings;
        LoadSettings(files, [](int) {}, [&](const std::string& line) { warnings.push_back(line); });
        std::vector<std::string> expected;
        for (const std::string& line : c.Warnings) expected.push_back(files.UserSettings.string() + ": " + line);
        // Comparing whole lists also catches an extra, missing or reordered warning.
        EXPECT_EQ(warnings, expected) << c.User;
    }
}

TEST(LoadSettings, GarbageFilesGiveDefaultsNotCrashes) {
    test::TempFolder folder;
    static const char binary[] = "\0\xff[[[=\r\n=\n[Adjustment_Form_Section\n";
    // The length is given because the bytes start with a NUL, at which a plain C string would end
    // and leave nothing; the 1 taken off drops the terminator.
    const std::string garbage = std::string(binary, sizeof binary - 1) + std::string(5000, '=');
    // Load puts a proper section header before the user file's copy, so there the garbage is read
    // inside the section, while settings.txt holds it bare.
    const Loaded loaded = Load(folder, garbage, garbage);
    // Both values are the built-in ones; the shipped file, with 55 and no exit on mouse movement,
    // plays no part here.
    EXPECT_EQ(loaded.Volume, 35);
    EXPECT_TRUE(loaded.Settings.ExitOnMouseMove);
}

}  // namespace
}  // namespace drellion
