// The dialog's side of the settings store: what it reads to start from and how it writes back.
#include "settings/user_settings_file.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "files/saver_paths.h"
#include "settings/ini_file.h"
#include "support/failing_writes.h"
#include "support/temp_folder.h"

namespace drellion {
namespace {

TEST(DialogSettingsFile, EveryRowSurvivesAWriteAndARead) {
    // Each row gets a value different from every default, one row at a time.
    for (const SettingDefinition& setting : SettingsTable()) {
        // A new folder for each row, so nothing written for the row before can be read back as
        // this one's value.
        test::TempFolder folder;
        const auto user = folder.Path() / UserSettingsFileName;
        // Neither file exists yet, so the values start as the built-in defaults.
        SettingValues values = ReadDialogSettings(folder.Path() / "settings.txt", user);
        // A reference into the values: the assignment below changes the very set that is written
        // and compared.
        int& value = ValueOf(values, setting.Id);
        // A position moves to seven above its minimum, which is 7 for the volume's range from 0; a
        // flag flips, 0 to 1 or 1 to 0.
        value = setting.Kind == SettingKind::Position ? setting.Min + 7 : 1 - value;
        WriteUserSettings(user, values);
        // The full set is compared, so a row that disturbs another row's value on the way fails
        // too.
        EXPECT_EQ(ReadDialogSettings(folder.Path() / "settings.txt", user), values) << setting.Control;
        const IniFile written(user);
        // Reads the key straight from the file, past the dialog's reader. The fallback -1 matches
        // no value written here, so a missing key cannot pass for a stored one.
        EXPECT_EQ(written.ReadInteger(UserSettingsSection, UserKey(setting), -1), value) << setting.Control;
    }
}

TEST(DialogSettingsFile, UserValuesStandBeforeDefaultsAndAreNotClamped) {
    test::TempFolder folder;
    const auto settingsTxt = folder.Write("settings.txt",
                                          "[Settings_DEFAULT_PARAMS_URL_Section]\r\n"
                                          "DEFAULT_PARAMS_TrackBar_Volume    =  70\r\n"
                                          "DEFAULT_PARAMS_CheckBox_FPS       =  1\r\n");
    // Leaves the volume out, so that one has to come from settings.txt, and gives the FPS flag a
    // value opposite to the one there.
    const auto user = folder.Write(UserSettingsFileName,
                                   "[Adjustment_Form_Section]\r\nTrackBar_Gamma    .Position=400\r\n"
                                   "CheckBox_FPS      .Checked=0\r\nCheckBox_Music    .Checked=-1\r\n");
    // Each key is looked up by itself: first in the user's file, then in settings.txt, then among
    // the built-in values. A user's file that holds some keys does not hide the defaults of the
    // others.
    const SettingValues values = ReadDialogSettings(settingsTxt, user);
    EXPECT_EQ(ValueOf(values, SettingId::Volume), 70);   // from settings.txt
    EXPECT_EQ(ValueOf(values, SettingId::Gamma), 400);   // the control clamps, not the reader
    EXPECT_EQ(ValueOf(values, SettingId::Fps), 0);       // the user's 0 beats the default 1
    EXPECT_EQ(ValueOf(values, SettingId::Music), 1);     // any non-zero flag reads as 1
    EXPECT_EQ(ValueOf(values, SettingId::Mouse), 1);     // built in: settings.txt lacks the key
}

TEST(DialogSettingsFile, AFailedWriteKeepsTheOldFile) {
    test::TempFolder folder;
    const std::string old = "[Adjustment_Form_Section]\r\nTrackBar_Volume   .Position=3\r\n";
    const auto user = folder.Write(UserSettingsFileName, old);
    // All zero, so a write that got through would replace the stored volume 3 and show up in the
    // comparison below.
    SettingValues values{};
    {
        // Writes to this file fail only while the guard lives; its block ends before the folder is
        // looked at.
        test::FailingWrites failing(user);
        EXPECT_THROW(WriteUserSettings(user, values), IniWriteError);
    }
    EXPECT_EQ(folder.Read(UserSettingsFileName), old);
    // Counts the folder's entries: the old settings file has to be the only one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left";
}

TEST(DialogSettingsFile, AFileWithAByteOrderMarkIsUpdatedInPlace) {
    test::TempFolder folder;
    const auto user = folder.Write(UserSettingsFileName,
                                   "\xEF\xBB\xBF[Adjustment_Form_Section]\r\nTrackBar_Volume   .Position=3\r\n");
    // The mark stands directly before the section's bracket. A reader that took it as part of the
    // header would miss the section and return the default volume instead of 3.
    SettingValues values = ReadDialogSettings(folder.Path() / "settings.txt", user);
    EXPECT_EQ(ValueOf(values, SettingId::Volume), 3);
    ValueOf(values, SettingId::Volume) = 9;
    WriteUserSettings(user, values);
    const std::string written = folder.Read(UserSettingsFileName);
    // The first and the last occurrence are the same, so the header stands there once. A writer
    // that did not recognise the marked header would append a second section.
    EXPECT_EQ(written.find("[Adjustment_Form_Section]"), written.rfind("[Adjustment_Form_Section]")) << written;
    EXPECT_EQ(ValueOf(ReadDialogSettings(folder.Path() / "settings.txt", user), SettingId::Volume), 9);
}

}  // namespace
}  // namespace drellion
