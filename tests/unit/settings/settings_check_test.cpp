// Stored and given settings checked against the table: good values kept, bad ones replaced by
// the default with one complaint, overrides put over the stored text.
#include "settings/settings_check.h"

#include <gtest/gtest.h>

#include "settings/ini_file.h"

namespace drellion {
namespace {

// The shipped defaults: volume 55, gamma 100, music on, FPS off, mouse off, time on, 12 h.
SettingValues Defaults() { return {55, 100, 1, 0, 0, 1, 1, 0}; }

// The stored value of `control`'s key in `text`.
std::optional<std::string> Stored(const std::string& text, SettingId id) {
    // Empty when the text has no such key, so a case can tell a setting left out from one written
    // with its default.
    return FindIniValue(text, UserSettingsSection, UserKey(DefinitionOf(id)));
}

TEST(SettingsCheck, ValuesFromTheStoreAndTheAddress) {
    const std::string stored = "[Adjustment_Form_Section]\r\nTrackBar_Volume   .Position=70\r\nCheckBox_FPS      .Checked=1\r\n";
    struct Case {
        const char* What;
        std::string Stored;
        // Pairs of a control's name and its value as text, the way an address delivers them.
        SettingOverrides Given;
        SettingId Id;
        std::optional<std::string> Expected;
        std::size_t Complaints;
    };
    // A refused address value gives way to the default, not to the stored value behind it: "150"
    // over the stored 70 yields 55. An accepted number is written in decimal, so "0x10" comes back
    // as "16". Parameters that name no setting add neither a line nor a complaint.
    const Case cases[] = {
        {"a good stored value stays", stored, {}, SettingId::Volume, "70", 0},
        {"an address value overrides it", stored, {{"TrackBar_Volume", "20"}}, SettingId::Volume, "20", 0},
        {"names match without regard to case", stored, {{"checkbox_fps", "0"}}, SettingId::Fps, "0", 0},
        {"a value past the range gets the default", stored, {{"TrackBar_Volume", "150"}}, SettingId::Volume, "55", 1},
        {"a word gets the default", stored, {{"CheckBox_FPS", "yes"}}, SettingId::Fps, "0", 1},
        {"an empty value gets the default", stored, {{"TrackBar_Gamma", ""}}, SettingId::Gamma, "100", 1},
        {"a bad stored value gets the default",
         "[Adjustment_Form_Section]\r\nTrackBar_Gamma    .Position=12\r\n", {}, SettingId::Gamma, "100", 1},
        {"an unset setting stays unset", "", {}, SettingId::Music, std::nullopt, 0},
        {"other parameters are no settings", "", {{"saver", ""}, {"Monitors", "all"}}, SettingId::Music, std::nullopt, 0},
        {"a hexadecimal number is a number", "", {{"TrackBar_Volume", "0x10"}}, SettingId::Volume, "16", 0},
    };
    for (const Case& c : cases) {
        const CheckedSettings checked = CheckUserSettings(c.Stored, c.Given, Defaults());
        // The output text is searched, not a parsed value, so the case checks what would be read
        // from the store afterwards.
        EXPECT_EQ(Stored(checked.Text, c.Id), c.Expected) << c.What;
        // The exact count also catches a complaint about a setting the case does not look at.
        EXPECT_EQ(checked.Complaints.size(), c.Complaints) << c.What;
    }
}

TEST(SettingsCheck, AComplaintNamesTheSettingItsValueAndTheDefault) {
    // With an empty stored text the complaint can only come from the address, which is the source
    // it names in brackets.
    const CheckedSettings checked = CheckUserSettings("", {{"TrackBar_Volume", "loud"}}, Defaults());
    // Stops the test here when the count is wrong, since the next line indexes the first
    // complaint.
    ASSERT_EQ(checked.Complaints.size(), 1u);
    EXPECT_EQ(checked.Complaints[0], "TrackBar_Volume (address): \"loud\" is not a value from 0 to 99; the default 55 is used");
}

TEST(SettingsCheck, AClockFormatGivenClearsTheOther) {
    const std::string stored = "[Adjustment_Form_Section]\r\nRadioButton_12    .Checked=1\r\nRadioButton_24    .Checked=0\r\n";
    // Only the 24-hour button is given, yet the stored 1 of the 12-hour button has to become 0, or
    // both formats would be on at once.
    const CheckedSettings checked = CheckUserSettings(stored, {{"RadioButton_24", "1"}}, Defaults());
    EXPECT_EQ(Stored(checked.Text, SettingId::Clock24), "1");
    EXPECT_EQ(Stored(checked.Text, SettingId::Clock12), "0");
    // Both given: both taken as given.
    const CheckedSettings both = CheckUserSettings(stored, {{"RadioButton_24", "1"}, {"RadioButton_12", "1"}}, Defaults());
    EXPECT_EQ(Stored(both.Text, SettingId::Clock12), "1");
}

TEST(SettingsCheck, LinesThatNeedNoChangeStayAsWritten) {
    const std::string stored = "; mine\r\n[Adjustment_Form_Section]\r\nCheckBox_Music    .Checked= 1\r\nMonitors=all\r\n";
    // The whole text is compared, so the comment line, the blank after the equals sign and the
    // Monitors line must come back byte for byte. Parsing and rewriting a good value would already
    // lose that blank.
    EXPECT_EQ(CheckUserSettings(stored, {}, Defaults()).Text, stored);
}

}  // namespace
}  // namespace drellion
