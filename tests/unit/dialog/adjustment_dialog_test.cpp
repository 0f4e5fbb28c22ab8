// The settings dialog's presenter through a fake view: loading, labels and enabled states,
// Restore, OK, the ways it closes, captions, Visit and the About box.
#include "dialog/adjustment_dialog.h"

#include <gtest/gtest.h>

#include "files/saver_version.h"
#include "settings/idle_choice.h"
#include "settings/user_settings_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "files/saver_paths.h"
#include "resources/find_resource.h"
#include "settings/settings_table.h"
#include "support/fake_dialog_views.h"
#include "support/temp_folder.h"

namespace drellion {
namespace {

using enum AdjustmentControl;

// The bytes of an embedded text file.
std::string Embedded(const char* name) {
    const auto bytes = FindResource(name, "TXT");
    // The bytes are copied one for one, so the CR LF line ends reach the folder as they are; the
    // tests that compare or edit whole lines depend on them.
    return std::string(bytes.begin(), bytes.end());
}

// A data folder with the extracted text files, a fake view and a dialog over them.
class DialogFixture {
public:
    // Extracts the shipped text files and, when given, writes the body of a user file.
    explicit DialogFixture(const char* userFile = nullptr) {
        // TempFolder builds its path from the suite, the test name and the process id, so two
        // fixtures in one test share one path, and constructing the second empties the folder of
        // the first. A test with several fixtures therefore finishes its file checks on one before
        // it creates the next.
        folder_.Write("settings.txt", Embedded("Settings_txt"));
        folder_.Write("text.txt", Embedded("Text_txt"));
        // A case passes just the key lines, because the section header is added here. With nullptr
        // there is no file at all, so a later Exists check on the user file can tell whether the
        // dialog wrote one.
        if (userFile) folder_.Write(UserSettingsFileName, std::string("[Adjustment_Form_Section]\r\n") + userFile);
    }

    // Creates and shows the dialog the way the dialog mode does (with the idle row when given
    // an idle startup, as on Linux).
    AdjustmentDialog& Open(std::string webSiteUrl = "https://www.example.com/drellion/",
                           IdleStartup* idleStartup = nullptr) {
        // The fixture does not own idleStartup. Tests declare it after the fixture, so it is
        // destroyed before the dialog, and the dialog's destructor must not use it.
        dialog_ = std::make_unique<AdjustmentDialog>(View, Files(), "Drellion 3D Screensaver", std::move(webSiteUrl),
                                                     idleStartup);
        // Opening is what reads the files, so a test that removes or rewrites one, presets a
        // caption or sets the fake startup's daemon has to do so before calling Open.
        dialog_->Adjustment_FormCreate();
        dialog_->Adjustment_FormShow();
        return *dialog_;
    }

    // The paths of the dialog's files in the folder.
    DialogFiles Files() const {
        // The values are positional: the user file, then settings.txt, then text.txt. The last two
        // names must match those the constructor writes, or the dialog would open over missing
        // files and show built-in defaults and empty captions.
        return {folder_.Path() / UserSettingsFileName, folder_.Path() / "settings.txt", folder_.Path() / "text.txt"};
    }
    // True when the folder holds `name`.
    bool Exists(const char* name) const { return std::filesystem::exists(folder_.Path() / name); }
    // The bytes of `name` in the folder.
    std::string Read(const char* name) const { return folder_.Read(name); }
    // The data folder.
    const test::TempFolder& Folder() const { return folder_; }

    // Public so that a test can preset state before Open, such as a stale caption, and read the
    // results afterwards.
    test::FakeAdjustmentView View;

private:
    // Members are destroyed in reverse order, so the dialog goes first, while its folder and the
    // view it was given still exist. Keep View and folder_ above dialog_.
    test::TempFolder folder_;
    std::unique_ptr<AdjustmentDialog> dialog_;
};

// The dialog's state as a user sees it.
struct Seen {
    // The tables below fill this struct by position, so a new or moved field changes the meaning
    // of each row. For example {55, 100, 1, 0, 0, 1, 1, 0, "55%", "100%", true, true} is volume
    // 55, gamma 100, music on, FPS and mouse exit off, and the clock shown in 12-hour form.
    int Volume, Gamma, Music, Fps, Mouse, ShowTime, Clock12, Clock24;
    std::string VolumeLabel, GammaLabel;
    // The volume bar is expected to follow the music box and the radio buttons the clock box:
    // music off gives false, true and clock off gives true, false.
    bool VolumeEnabled, RadiosEnabled;
};

// Reads what the fake view shows, checking that it agrees with the presenter's working copy.
Seen Look(const DialogFixture& fixture, const AdjustmentDialog& dialog) {
    const test::FakeAdjustmentView& view = fixture.View;
    // Going through the settings table rather than the fields of Seen means that a setting added
    // to the table is compared here too, even before a case mentions it.
    for (const SettingDefinition& setting : SettingsTable()) {
        EXPECT_EQ(view.Values.at(setting.Id), ValueOf(dialog.Values(), setting.Id)) << setting.Control;
    }
    const auto value = [&](SettingId id) { return view.Values.at(id); };
    // Seen has one flag for both radio buttons, so their agreement is checked here before the
    // state of the 12-hour one is returned for the pair.
    EXPECT_EQ(view.IsEnabled(RadioButton_12), view.IsEnabled(RadioButton_24));
    return {value(SettingId::Volume),   value(SettingId::Gamma),   value(SettingId::Music),
            value(SettingId::Fps),      value(SettingId::Mouse),   value(SettingId::ShowTime),
            value(SettingId::Clock12),  value(SettingId::Clock24), view.Caption(Label_Volume),
            view.Caption(Label_Gamma),  view.IsEnabled(TrackBar_Volume), view.IsEnabled(RadioButton_12)};
}

// Compares two states field by field, naming the case on failure.
void ExpectSeen(const Seen& actual, const Seen& expected, const std::string& label) {
    // EXPECT lets the comparison go on after a mismatch, so one failing case reports each field
    // that differs, with the label telling which row it came from.
    EXPECT_EQ(actual.Volume, expected.Volume) << label;
    EXPECT_EQ(actual.Gamma, expected.Gamma) << label;
    EXPECT_EQ(actual.Music, expected.Music) << label;
    EXPECT_EQ(actual.Fps, expected.Fps) << label;
    EXPECT_EQ(actual.Mouse, expected.Mouse) << label;
    EXPECT_EQ(actual.ShowTime, expected.ShowTime) << label;
    EXPECT_EQ(actual.Clock12, expected.Clock12) << label;
    EXPECT_EQ(actual.Clock24, expected.Clock24) << label;
    EXPECT_EQ(actual.VolumeLabel, expected.VolumeLabel) << label;
    EXPECT_EQ(actual.GammaLabel, expected.GammaLabel) << label;
    EXPECT_EQ(actual.VolumeEnabled, expected.VolumeEnabled) << label;
    EXPECT_EQ(actual.RadiosEnabled, expected.RadiosEnabled) << label;
}

// What the shipped defaults look like in the dialog.
const Seen ShippedDefaults = {55, 100, 1, 0, 0, 1, 1, 0, "55%", "100%", true, true};

TEST(AdjustmentDialog, StoredValuesGiveLabelsAndEnabledStates) {
    struct Case {
        const char* User;  // nullptr: no user file
        // The whole state is expected, not just the loaded key, so a value that disturbs another
        // control fails as well.
        Seen Expected;
    };
    // Numbers outside a range are clamped on loading: volume 150 becomes 99 and -4 becomes 0,
    // gamma 20 becomes 30 and 999 becomes 150. The top volume position 99 reads 100%, while 98
    // still reads 98%. Hexadecimal is accepted, so 0x65 gives 6 * 16 + 5 = 101. A word such as
    // "loud" leaves the 55 of settings.txt, and a check box stored as 7 counts as 1. With both
    // radio buttons stored as 1 the 24-hour one wins; with both 0 neither is set.
    const Case cases[] = {
        {nullptr, ShippedDefaults},
        {"CheckBox_Music    .Checked=0\r\n", {55, 100, 0, 0, 0, 1, 1, 0, "55%", "100%", false, true}},
        {"CheckBox_ShowTime .Checked=0\r\n", {55, 100, 1, 0, 0, 0, 1, 0, "55%", "100%", true, false}},
        {"TrackBar_Volume   .Position=150\r\nTrackBar_Gamma    .Position=20\r\n",
         {99, 30, 1, 0, 0, 1, 1, 0, "100%", "30%", true, true}},
        {"TrackBar_Volume   .Position=98\r\nTrackBar_Gamma    .Position=999\r\n",
         {98, 150, 1, 0, 0, 1, 1, 0, "98%", "150%", true, true}},
        {"TrackBar_Volume   .Position=-4\r\nTrackBar_Gamma    .Position=0x65\r\n",
         {0, 101, 1, 0, 0, 1, 1, 0, "0%", "101%", true, true}},
        {"RadioButton_12    .Checked=1\r\nRadioButton_24    .Checked=1\r\n",
         {55, 100, 1, 0, 0, 1, 0, 1, "55%", "100%", true, true}},
        {"RadioButton_12    .Checked=0\r\nRadioButton_24    .Checked=0\r\n",
         {55, 100, 1, 0, 0, 1, 0, 0, "55%", "100%", true, true}},
        {"TrackBar_Volume   .Position=loud\r\nCheckBox_FPS      .Checked=7\r\nCheckBox_Mouse    .Checked=1\r\n",
         {55, 100, 1, 1, 1, 1, 1, 0, "55%", "100%", true, true}},
        {"TrackBar_Volume .Position=10\r\n", ShippedDefaults},  // inner spaces wrong: not the key
    };
    for (const Case& c : cases) {
        DialogFixture fixture(c.User);
        const AdjustmentDialog& dialog = fixture.Open();
        ExpectSeen(Look(fixture, dialog), c.Expected, c.User ? c.User : "no user file");
    }
}

TEST(AdjustmentDialog, WithoutSettingsTxtTheBuiltInDefaultsApply) {
    DialogFixture fixture;
    // Removing just settings.txt separates the built-in defaults from the shipped ones: volume is
    // 35 instead of 55 and the mouse box is ticked instead of clear. The other settings have the
    // same value in both, so those two show which source was used.
    std::filesystem::remove(fixture.Files().SettingsTxt);
    const AdjustmentDialog& dialog = fixture.Open();
    ExpectSeen(Look(fixture, dialog), {35, 100, 1, 0, 1, 1, 1, 0, "35%", "100%", true, true}, "built-in");
}

TEST(AdjustmentDialog, ControlChangesUpdateLabelsAndEnabledStates) {
    struct Step {
        SettingId Setting;
        int Value;
    };
    // Steps run in order on one open dialog, so a case can check that a second change undoes the
    // first, as with music off and on.
    struct Case {
        const char* Name;
        std::vector<Step> Steps;
        Seen Expected;
    };
    // The presenter corrects values itself and must pass the result to the view, since Look
    // compares the two. Volume 250 ends as 99 and gamma 5 as 30 on both sides, and setting one
    // clock format to 1 puts the other at 0. Setting 12-hour again after 24-hour therefore leads
    // back to the shipped defaults.
    const Case cases[] = {
        {"volume 99 reads 100%", {{SettingId::Volume, 99}}, {99, 100, 1, 0, 0, 1, 1, 0, "100%", "100%", true, true}},
        {"volume 98 reads 98%", {{SettingId::Volume, 98}}, {98, 100, 1, 0, 0, 1, 1, 0, "98%", "100%", true, true}},
        {"volume 0", {{SettingId::Volume, 0}}, {0, 100, 1, 0, 0, 1, 1, 0, "0%", "100%", true, true}},
        {"gamma ends", {{SettingId::Gamma, 30}, {SettingId::Gamma, 150}},
         {55, 150, 1, 0, 0, 1, 1, 0, "55%", "150%", true, true}},
        {"music off", {{SettingId::Music, 0}}, {55, 100, 0, 0, 0, 1, 1, 0, "55%", "100%", false, true}},
        {"music off and on", {{SettingId::Music, 0}, {SettingId::Music, 1}}, ShippedDefaults},
        {"clock off", {{SettingId::ShowTime, 0}}, {55, 100, 1, 0, 0, 0, 1, 0, "55%", "100%", true, false}},
        {"24h clears 12h", {{SettingId::Clock24, 1}}, {55, 100, 1, 0, 0, 1, 0, 1, "55%", "100%", true, true}},
        {"12h again clears 24h", {{SettingId::Clock24, 1}, {SettingId::Clock12, 1}}, ShippedDefaults},
        {"fps and mouse", {{SettingId::Fps, 1}, {SettingId::Mouse, 1}},
         {55, 100, 1, 1, 1, 1, 1, 0, "55%", "100%", true, true}},
        {"out of range is clamped", {{SettingId::Volume, 250}, {SettingId::Gamma, 5}},
         {99, 30, 1, 0, 0, 1, 1, 0, "100%", "30%", true, true}},
    };
    for (const Case& c : cases) {
        DialogFixture fixture;
        AdjustmentDialog& dialog = fixture.Open();
        for (const Step& step : c.Steps) dialog.ControlChanged(step.Setting, step.Value);
        ExpectSeen(Look(fixture, dialog), c.Expected, c.Name);
        // The fixture began without a user file, so one found here could come from nothing but a
        // control change that saved too early.
        EXPECT_FALSE(fixture.Exists(UserSettingsFileName)) << c.Name << ": only OK writes";
    }
}

TEST(AdjustmentDialog, BehavioursRunOnlyWhenLoadingChangesAValue) {
    // Volume 35 and music on equal the design-time state: no label or enabling step for them.
    DialogFixture fixture("TrackBar_Volume   .Position=35\r\nCheckBox_Music    .Checked=1\r\n"
                          "TrackBar_Gamma    .Position=120\r\n");
    fixture.Open();
    const auto count = [&](AdjustmentControl control) {
        // CaptionOrder gets an entry each time a caption is set, repeats included, so counting a
        // control tells how often its label was written. The final caption alone could not show a
        // needless second write.
        return std::count(fixture.View.CaptionOrder.begin(), fixture.View.CaptionOrder.end(), control);
    };
    EXPECT_EQ(count(Label_Volume), 1) << "only the design-time text";
    EXPECT_EQ(count(Label_Gamma), 2) << "design-time text, then the loaded 120";
    EXPECT_EQ(fixture.View.Caption(Label_Gamma), "120%");
}

TEST(AdjustmentDialog, RestoreDeletesTheFileAtOnceAndLoadsTheDefaults) {
    DialogFixture fixture("TrackBar_Volume   .Position=12\r\nCheckBox_Music    .Checked=0\r\n"
                          "CheckBox_ShowTime .Checked=0\r\nRadioButton_24    .Checked=1\r\n");
    AdjustmentDialog& dialog = fixture.Open();
    // The stored file has no 12-hour key, so settings.txt supplies 1 for it; the stored 24-hour 1
    // then clears it, which gives 0 and 1. The radio buttons keep that choice although the hidden
    // clock disables them.
    ExpectSeen(Look(fixture, dialog), {12, 100, 0, 0, 0, 0, 0, 1, "12%", "100%", false, false}, "stored");

    // Restore takes effect without OK: the file has to be gone before any closing step, and the
    // values, labels and enabled states have to be back at the shipped defaults.
    dialog.Button_RestoreClick();
    EXPECT_FALSE(fixture.Exists(UserSettingsFileName));
    ExpectSeen(Look(fixture, dialog), ShippedDefaults, "restored");

    dialog.Button_CancelClick();
    EXPECT_FALSE(fixture.Exists(UserSettingsFileName)) << "Cancel after Restore leaves no file";
    EXPECT_EQ(fixture.View.CloseCount, 1);
}

TEST(AdjustmentDialog, OkWritesTheExactFileAndCloses) {
    DialogFixture fixture;
    AdjustmentDialog& dialog = fixture.Open();
    dialog.ControlChanged(SettingId::Volume, 99);
    dialog.ControlChanged(SettingId::Clock24, 1);
    dialog.Button_OKClick();
    // Comparing the complete text fixes the key order, the padding inside the key names and the CR
    // LF ends. Settings the user never touched are written too, such as gamma 100. Choosing 24
    // hours also writes 0 for the 12-hour key. There is no IdleMinutes line because this dialog
    // was opened without an idle startup.
    EXPECT_EQ(fixture.Read(UserSettingsFileName),
              "[Adjustment_Form_Section]\r\n"
              "TrackBar_Volume   .Position=99\r\n"
              "TrackBar_Gamma    .Position=100\r\n"
              "CheckBox_Music    .Checked=1\r\n"
              "CheckBox_FPS      .Checked=0\r\n"
              "CheckBox_Mouse    .Checked=0\r\n"
              "CheckBox_ShowTime .Checked=1\r\n"
              "RadioButton_12    .Checked=0\r\n"
              "RadioButton_24    .Checked=1\r\n"
              "Monitors=primary\r\n");
    EXPECT_EQ(fixture.View.CloseCount, 1);
    EXPECT_TRUE(dialog.IsClosed());
}

TEST(AdjustmentDialog, OkReplacesKeysWhereTheyStandAndAppendsNewOnes) {
    DialogFixture fixture;
    // The section name is in lower case, one key has spaces around its equals sign, HandEdited is
    // not a key of the dialog, and other sections stand before and after. Saving must cope with
    // each of these without disturbing the rest.
    const std::string before =
        "; kept\r\n[Other]\r\nx=1\r\n\r\n[adjustment_form_section]\r\n"
        "CheckBox_FPS      .Checked = 1\r\nHandEdited=yes\r\nTrackBar_Gamma    .Position=77\r\n\r\n[Tail]\r\ny=2\r\n";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // Open reads the file.
    std::ofstream(fixture.Files().UserSettings, std::ios::binary) << before;
    AdjustmentDialog& dialog = fixture.Open();
    dialog.ControlChanged(SettingId::Fps, 0);
    dialog.Button_OKClick();
    // FPS changes from 1 to 0 on its own line and loses the spaces around the equals sign, and
    // gamma keeps its 77 and its place. The six missing settings follow in their usual order, then
    // Monitors, all placed before the blank line that separates the section from [Tail].
    EXPECT_EQ(fixture.Read(UserSettingsFileName),
              "; kept\r\n[Other]\r\nx=1\r\n\r\n[adjustment_form_section]\r\n"
              "CheckBox_FPS      .Checked=0\r\nHandEdited=yes\r\nTrackBar_Gamma    .Position=77\r\n"
              "TrackBar_Volume   .Position=55\r\n"
              "CheckBox_Music    .Checked=1\r\n"
              "CheckBox_Mouse    .Checked=0\r\n"
              "CheckBox_ShowTime .Checked=1\r\n"
              "RadioButton_12    .Checked=1\r\n"
              "RadioButton_24    .Checked=0\r\n"
              "Monitors=primary\r\n"
              "\r\n[Tail]\r\ny=2\r\n");
}

TEST(AdjustmentDialog, TheMonitorChoiceLoadsSavesAndRestores) {
    struct Case {
        const char* User;
        MonitorMode Shown;
    };
    // A file without the key, or with a word of no choice, shows the main monitor.
    for (const Case& c : {Case{nullptr, MonitorMode::Primary}, Case{"Monitors=all\r\n", MonitorMode::All},
                          Case{"Monitors=primary\r\n", MonitorMode::Primary},
                          Case{"Monitors=both\r\n", MonitorMode::Primary}}) {
        // The fixture lives for one round of the loop, so its folder is removed before the next
        // case builds a new one at the same path.
        DialogFixture fixture(c.User);
        AdjustmentDialog& dialog = fixture.Open();
        EXPECT_EQ(fixture.View.MonitorChoice, c.Shown) << (c.User ? c.User : "no file");
        // The view and the presenter's own copy are checked separately, because OK has to save the
        // choice that the user sees.
        EXPECT_EQ(dialog.MonitorChoice(), c.Shown);
        EXPECT_EQ(fixture.View.Caption(AdjustmentControl::Label_Monitors), "Tunnel on:");
    }

    // Picked, saved by OK where the key stood, and read by the show as the same choice.
    DialogFixture fixture("Monitors=primary\r\nCheckBox_FPS      .Checked=1\r\n");
    AdjustmentDialog& dialog = fixture.Open();
    dialog.MonitorChoiceChanged(MonitorMode::All);
    dialog.Button_OKClick();
    const std::string saved = fixture.Read(UserSettingsFileName);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // Monitors has to stay the first key instead of moving to the end; the keys appended after FPS
    // are left to the tests that compare the whole file.
    EXPECT_EQ(saved.rfind("[Adjustment_Form_Section]\r\nMonitors=all\r\nCheckBox_FPS      .Checked=1\r\n", 0), 0u) << saved;
    // Reading the file back through ReadMonitorChoice ties the text the dialog writes to the
    // reader's idea of it, so a changed spelling on one side fails here.
    EXPECT_EQ(ReadMonitorChoice(fixture.Files().UserSettings), MonitorMode::All);

    // Restore Defaults puts the main monitor back; Cancel then leaves no file.
    DialogFixture restored("Monitors=all\r\n");
    AdjustmentDialog& again = restored.Open();
    again.Button_RestoreClick();
    EXPECT_EQ(restored.View.MonitorChoice, MonitorMode::Primary);
    EXPECT_EQ(again.MonitorChoice(), MonitorMode::Primary);
    again.Button_CancelClick();
    EXPECT_FALSE(restored.Exists(UserSettingsFileName));
}

// The idle row's state as the view shows it: ticked, minutes, minutes and label enabled.
struct IdleSeen {
    // The minutes are what the number field shows, also while the row is off, so an unset choice
    // is {false, 5, false} rather than zero minutes.
    bool On;
    int Minutes;
    bool MinutesEnabled;
};

void ExpectIdleSeen(const DialogFixture& fixture, const IdleSeen& expected, const std::string& when) {
    const test::FakeAdjustmentView& view = fixture.View;
    // The view's tick and minutes are optional values, and an empty one equals neither false nor a
    // number. Expecting false thus also requires that the presenter has filled in the row.
    EXPECT_EQ(view.IdleOn, expected.On) << when;
    EXPECT_EQ(view.IdleMinutes, expected.Minutes) << when;
    EXPECT_EQ(view.IsEnabled(SpinEdit_Idle), expected.MinutesEnabled) << when;
    EXPECT_EQ(view.IsEnabled(Label_IdleMinutes), expected.MinutesEnabled) << when;
}

TEST(AdjustmentDialogIdleRow, ShowsTheStoredMinutesOrOffWithFiveMinutes) {
    struct Case {
        const char* User;
        IdleSeen Seen;
    };
    // Off by default; a stored count out of 1..1440 or no number is off too.
    for (const Case& c : {Case{nullptr, {false, 5, false}}, Case{"IdleMinutes=12\r\n", {true, 12, true}},
                          Case{"IdleMinutes=1440\r\n", {true, 1440, true}}, Case{"IdleMinutes=0\r\n", {false, 5, false}},
                          Case{"IdleMinutes=1441\r\n", {false, 5, false}}, Case{"IdleMinutes=ten\r\n", {false, 5, false}}}) {
        DialogFixture fixture(c.User);
        test::FakeIdleStartup startup;
        AdjustmentDialog& dialog = fixture.Open("", &startup);
        const std::string when = c.User ? c.User : "no file";
        ExpectIdleSeen(fixture, c.Seen, when);
        // The presenter reports 0 while the row is off, even though the view shows 5, so callers
        // need no separate flag for being off.
        EXPECT_EQ(dialog.IdleMinutes(), c.Seen.On ? c.Seen.Minutes : 0) << when;
        EXPECT_EQ(fixture.View.Caption(CheckBox_Idle), "Start after");
        EXPECT_EQ(fixture.View.Caption(Label_IdleMinutes), "minutes");
    }
}

TEST(AdjustmentDialogIdleRow, OkWritesTheMinutesAndHandsThemToTheStartup) {
    DialogFixture fixture;
    test::FakeIdleStartup startup;
    AdjustmentDialog& dialog = fixture.Open("", &startup);
    dialog.IdleChoiceChanged(true, 5);
    // The tick stays false in the fake because the presenter does not send the user's own input
    // back. It changes just the enabled state of the minutes and their label, hence {false, 5,
    // true}.
    ExpectIdleSeen(fixture, {false, 5, true}, "ticked: the view keeps what it shows itself");
    dialog.IdleChoiceChanged(true, 7);
    dialog.Button_OKClick();
    EXPECT_TRUE(dialog.IsClosed());
    // Two changes came before OK, yet the startup is told once and with the last value, 7. A list
    // with 5 in it would mean that edits reach the startup before they are confirmed.
    EXPECT_EQ(startup.Applied, std::vector<int>{7});
    EXPECT_EQ(startup.Ran, std::vector<int>{7}) << "the session's idle process runs at once";
    const std::string saved = fixture.Read(UserSettingsFileName);
    EXPECT_NE(saved.find("Monitors=primary\r\nIdleMinutes=7\r\n"), std::string::npos) << saved;
    EXPECT_EQ(ReadIdleChoice(fixture.Files().UserSettings).Minutes, 7);

    // Cleared: the key says 0 and the startup is told to stop.
    DialogFixture stored("IdleMinutes=12\r\n");
    test::FakeIdleStartup storedStartup;
    AdjustmentDialog& again = stored.Open("", &storedStartup);
    // The minutes are still passed as 12 when the tick is cleared; the presenter must save 0
    // because the row is off, whatever number stands beside it.
    again.IdleChoiceChanged(false, 12);
    ExpectIdleSeen(stored, {true, 12, false}, "cleared");
    again.Button_OKClick();
    EXPECT_EQ(storedStartup.Applied, std::vector<int>{0});
    EXPECT_EQ(storedStartup.Ran, std::vector<int>{0}) << "and the running one stops";
    // IdleMinutes keeps its place as the first key and is rewritten, while the settings the file
    // lacked are appended behind it. It is not written a second time after Monitors.
    EXPECT_EQ(stored.Read(UserSettingsFileName), "[Adjustment_Form_Section]\r\nIdleMinutes=0\r\n"
                                                 "TrackBar_Volume   .Position=55\r\n"
                                                 "TrackBar_Gamma    .Position=100\r\n"
                                                 "CheckBox_Music    .Checked=1\r\n"
                                                 "CheckBox_FPS      .Checked=0\r\n"
                                                 "CheckBox_Mouse    .Checked=0\r\n"
                                                 "CheckBox_ShowTime .Checked=1\r\n"
                                                 "RadioButton_12    .Checked=1\r\n"
                                                 "RadioButton_24    .Checked=0\r\n"
                                                 "Monitors=primary\r\n");
}

TEST(AdjustmentDialogIdleRow, MinutesStayWithinOneMinuteAndADay) {
    DialogFixture fixture;
    test::FakeIdleStartup startup;
    AdjustmentDialog& dialog = fixture.Open("", &startup);
    for (const auto& [typed, kept] : {std::pair{0, 1}, std::pair{-3, 1}, std::pair{1441, 1440}, std::pair{90, 90}}) {
        dialog.IdleChoiceChanged(true, typed);
        EXPECT_EQ(dialog.IdleMinutes(), kept) << typed;
        // The view starts at 5 and is written to just when the count had to be corrected. Typing
        // 1441 therefore shows 1440, while typing 90 leaves the 5 in the fake, although the
        // presenter keeps 90.
        EXPECT_EQ(fixture.View.IdleMinutes, typed == kept ? std::optional<int>(5) : std::optional<int>(kept))
            << "only a corrected count is shown back, " << typed;
        // Without this reset the 1440 from the third pair would still be there for the fourth, and
        // the check that 90 is not sent back would compare against the wrong number.
        fixture.View.IdleMinutes = 5;
    }
}

TEST(AdjustmentDialogIdleRow, OnlyOkAndRestoreReachTheStartup) {
    // Cancel, Escape and the close box drop the change.
    DialogFixture cancelled;
    test::FakeIdleStartup untouched;
    AdjustmentDialog& dialog = cancelled.Open("", &untouched);
    dialog.IdleChoiceChanged(true, 3);
    dialog.Button_CancelClick();
    EXPECT_TRUE(untouched.Applied.empty());
    EXPECT_FALSE(cancelled.Exists(UserSettingsFileName));

    // Restore Defaults turns it off at once, as it deletes the file at once.
    DialogFixture restored("IdleMinutes=9\r\n");
    test::FakeIdleStartup startup;
    AdjustmentDialog& again = restored.Open("", &startup);
    again.Button_RestoreClick();
    ExpectIdleSeen(restored, {false, 5, false}, "restored");
    EXPECT_EQ(startup.Applied, std::vector<int>{0});
    EXPECT_EQ(startup.Ran, std::vector<int>{0});
    // Closing after Restore must not reach the startup again, so both lists still hold the single
    // 0 from Restore.
    again.Button_CancelClick();
    EXPECT_EQ(startup.Applied, std::vector<int>{0});
    EXPECT_EQ(startup.Ran, std::vector<int>{0});
    EXPECT_TRUE(untouched.Ran.empty());
}

TEST(AdjustmentDialogIdleRow, OkRunsTheSessionsProcessAndStopsItOnlyWhenTheRowWasTurnedOff) {
    struct Case {
        const char* User;
        bool On;
        int Minutes;
        // An empty list and {0} mean different things: the first leaves the session's process
        // alone, the second tells it to stop.
        std::vector<int> Ran;
    };
    for (const Case& c : {Case{nullptr, true, 5, {5}}, Case{"IdleMinutes=12\r\n", true, 12, {12}},
                          Case{"IdleMinutes=12\r\n", true, 3, {3}}, Case{"IdleMinutes=12\r\n", false, 12, {0}},
                          // Off and left off: a process started some other way keeps running.
                          Case{nullptr, false, 5, {}}, Case{"IdleMinutes=0\r\n", false, 5, {}}}) {
        const std::string when = std::string(c.User ? c.User : "no file") + " then " + (c.On ? "on " : "off ") +
                                 std::to_string(c.Minutes);
        DialogFixture fixture(c.User);
        test::FakeIdleStartup startup;
        AdjustmentDialog& dialog = fixture.Open("", &startup);
        dialog.IdleChoiceChanged(c.On, c.Minutes);
        dialog.Button_OKClick();
        EXPECT_EQ(startup.Ran, c.Ran) << when;
        // The startup entry is brought into line on each OK, including when the row was off and
        // stays off. That is why Applied is {0} in the last two cases while Ran is empty.
        EXPECT_EQ(startup.Applied, std::vector<int>{c.On ? c.Minutes : 0}) << when;
    }

    // Restore Defaults stops only a process the stored choice asked for.
    DialogFixture plain;
    test::FakeIdleStartup startup;
    // No idle choice was stored here, so Restore clears the startup entry but does not touch the
    // running process. The earlier Restore test, with 9 minutes stored, expects a 0 in both lists.
    plain.Open("", &startup).Button_RestoreClick();
    EXPECT_EQ(startup.Applied, std::vector<int>{0});
    EXPECT_TRUE(startup.Ran.empty());
}

TEST(AdjustmentDialogIdleRow, WhereADaemonStartsTheSaverTheRowSaysSoStaysOffAndLeavesTheChoiceAlone) {
    for (const auto& [daemon, caption] : {std::pair{SessionSaverDaemon::XScreenSaver, "Started by XScreenSaver"},
                                          std::pair{SessionSaverDaemon::MateScreenSaver, "Started by MATE's screen saver"}}) {
        DialogFixture fixture("IdleMinutes=12\r\n");
        test::FakeIdleStartup startup;
        // The daemon has to be set before Open, which builds the row's caption and visibility from
        // it.
        startup.Daemon = daemon;
        AdjustmentDialog& dialog = fixture.Open("", &startup);
        EXPECT_EQ(fixture.View.Caption(CheckBox_Idle), caption);
        // The stored 12 minutes are not shown: the row looks like an unset one, and a change
        // reported by the view is ignored below, so the presenter still answers 0.
        ExpectIdleSeen(fixture, {false, 5, false}, caption);
        EXPECT_FALSE(fixture.View.IsEnabled(CheckBox_Idle)) << caption;
        EXPECT_FALSE(fixture.View.Visible.at(SpinEdit_Idle)) << caption;
        EXPECT_FALSE(fixture.View.Visible.at(Label_IdleMinutes)) << caption;
        dialog.IdleChoiceChanged(true, 3);
        EXPECT_EQ(dialog.IdleMinutes(), 0) << caption;
        dialog.Button_OKClick();
        EXPECT_TRUE(dialog.IsClosed());
        // Although the dialog reports 0 minutes, OK must not write that 0 over the stored 12. The
        // choice then still holds if the saver is later used in a session without such a daemon.
        EXPECT_EQ(ReadIdleChoice(fixture.Files().UserSettings).Minutes, 12) << "the stored choice as it was";
        EXPECT_TRUE(startup.Applied.empty()) << caption;
        EXPECT_TRUE(startup.Ran.empty()) << caption;

        // Restore Defaults still turns the stored choice off, entry and process alike.
        DialogFixture restored("IdleMinutes=12\r\n");
        test::FakeIdleStartup restoredStartup;
        restoredStartup.Daemon = daemon;
        restored.Open("", &restoredStartup).Button_RestoreClick();
        EXPECT_EQ(restoredStartup.Applied, std::vector<int>{0}) << caption;
        EXPECT_EQ(restoredStartup.Ran, std::vector<int>{0}) << caption;
    }
    // This is the counterpart without a daemon: it shows that the controls are hidden and disabled
    // because of the daemon and not in general.
    DialogFixture plain;
    test::FakeIdleStartup startup;
    plain.Open("", &startup);
    EXPECT_TRUE(plain.View.Visible.at(SpinEdit_Idle));
    EXPECT_TRUE(plain.View.Visible.at(Label_IdleMinutes));
    EXPECT_TRUE(plain.View.IsEnabled(CheckBox_Idle));
}

TEST(AdjustmentDialogIdleRow, AStartupThatFailsShowsWhyAndKeepsTheDialog) {
    DialogFixture fixture;
    test::FakeIdleStartup startup;
    // The three OK clicks fail at successive points: first while applying the startup entry, then
    // while running the process, then not at all. Each failure adds one error and leaves the
    // dialog open, so the user can try again.
    startup.Fails = true;
    AdjustmentDialog& dialog = fixture.Open("", &startup);
    dialog.IdleChoiceChanged(true, 10);
    dialog.Button_OKClick();
    ASSERT_EQ(fixture.View.Errors.size(), 1u);
    EXPECT_EQ(fixture.View.Errors[0],
              "Unable to write to autostart/drellion.desktop: the screen saver will not start by itself");
    EXPECT_FALSE(dialog.IsClosed());
    startup.Fails = false;
    startup.RunFails = true;
    dialog.Button_OKClick();
    ASSERT_EQ(fixture.View.Errors.size(), 2u);
    EXPECT_EQ(fixture.View.Errors[1], "Unable to start waiting for inactivity in this session: no session");
    EXPECT_FALSE(dialog.IsClosed());
    startup.RunFails = false;
    dialog.Button_OKClick();
    EXPECT_TRUE(dialog.IsClosed());
    // The fake records successful calls, so 10 appears twice in Applied, from the second and third
    // clicks, and once in Ran, from the third. The extra parentheses stop the macro from splitting
    // the list at its comma.
    EXPECT_EQ(startup.Applied, (std::vector<int>{10, 10}));
    EXPECT_EQ(startup.Ran, std::vector<int>{10});
}

TEST(AdjustmentDialogIdleRow, WithoutAStartupTheRowIsLeftAlone) {
    // As on Windows: nothing shown in the row, no IdleMinutes key written.
    DialogFixture fixture("IdleMinutes=12\r\n");
    AdjustmentDialog& dialog = fixture.Open();
    // With no startup to serve, this change has to be dropped; otherwise OK would replace the
    // stored 12 with 0.
    dialog.IdleChoiceChanged(false, 3);
    EXPECT_FALSE(fixture.View.IdleOn.has_value());
    EXPECT_EQ(fixture.View.Caption(CheckBox_Idle), "");
    EXPECT_EQ(dialog.IdleMinutes(), 0);
    dialog.Button_OKClick();
    EXPECT_EQ(ReadIdleChoice(fixture.Files().UserSettings).Minutes, 12) << "the key as it was";
}

TEST(AdjustmentDialog, AFailedSaveShowsTheErrorAndKeepsTheDialog) {
    DialogFixture fixture;
    DialogFiles files = fixture.Files();
    // A user file whose folder does not exist cannot be written, whoever runs the test.
    files.UserSettings = fixture.Folder().Path() / "missing" / UserSettingsFileName;
    // This dialog is built by hand because the fixture's Open always uses the paths of its own
    // folder. Adjustment_FormCreate is enough to load and save, so the form is never shown.
    test::FakeAdjustmentView view;
    AdjustmentDialog dialog(view, files, "Drellion", "");
    dialog.Adjustment_FormCreate();
    dialog.ControlChanged(SettingId::Volume, 20);
    dialog.Button_OKClick();

    ASSERT_EQ(view.Errors.size(), 1u);
    EXPECT_EQ(view.Errors[0], "Unable to write to " + files.UserSettings.string());
    EXPECT_FALSE(dialog.IsClosed());
    EXPECT_EQ(view.CloseCount, 0);
    // The edited 20 has to survive the failed write, so that another OK could still save it.
    EXPECT_EQ(ValueOf(dialog.Values(), SettingId::Volume), 20) << "the dialog keeps its values";
    EXPECT_TRUE(fixture.Exists("settings.txt"));
    EXPECT_TRUE(fixture.Exists("text.txt"));

    // A user file that is a folder: the write fails at the rename, and no temporary is left.
    std::filesystem::create_directories(fixture.Files().UserSettings);
    test::FakeAdjustmentView secondView;
    AdjustmentDialog second(secondView, fixture.Files(), "Drellion", "");
    second.Adjustment_FormCreate();
    second.Button_OKClick();
    ASSERT_EQ(secondView.Errors.size(), 1u);
    EXPECT_FALSE(second.IsClosed());
    // The folder is checked against the names that may be there, so a leftover temporary is caught
    // whatever it is called.
    for (const auto& entry : std::filesystem::directory_iterator(fixture.Folder().Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "settings.txt" || name == "text.txt" || name == UserSettingsFileName) << name;
    }
}

TEST(AdjustmentDialog, EveryWayOfClosingClosesOnceAndOnlyOKSaves) {
    struct Case {
        const char* Name;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // can hold each way of closing as data.
        void (*Close)(AdjustmentDialog&);
        bool Saves;
    };
    const Case cases[] = {
        {"OK", [](AdjustmentDialog& d) { d.Button_OKClick(); }, true},
        {"Cancel", [](AdjustmentDialog& d) { d.Button_CancelClick(); }, false},
        {"Escape", [](AdjustmentDialog& d) { d.Adjustment_FormKeyDown(AdjustmentDialog::EscapeKey); }, false},
        {"close box", [](AdjustmentDialog& d) { d.Adjustment_FormClose(); }, false},
    };
    for (const Case& c : cases) {
        DialogFixture fixture;
        AdjustmentDialog& dialog = fixture.Open();
        // A pending change makes the cases differ: there is something to lose on Cancel, Escape
        // and the close box, and something to write on OK.
        dialog.ControlChanged(SettingId::Gamma, 140);
        c.Close(dialog);
        EXPECT_EQ(fixture.View.CloseCount, 1) << c.Name;
        EXPECT_EQ(fixture.Exists(UserSettingsFileName), c.Saves) << c.Name;
        // A second close request after the first does nothing more.
        dialog.Adjustment_FormClose();
        EXPECT_EQ(fixture.View.CloseCount, 1) << c.Name;
    }
}

TEST(AdjustmentDialog, KeysOtherThanEscapeDoNothing) {
    DialogFixture fixture;
    AdjustmentDialog& dialog = fixture.Open();
    // The braces turn the character into an int, because the elements of such a list must share
    // one type for the loop to deduce it.
    for (const int key : {0x0D, 0x20, 0x1A, 0x1C, int{'Q'}, 0x73}) dialog.Adjustment_FormKeyDown(key);
    EXPECT_FALSE(dialog.IsClosed());
    EXPECT_EQ(fixture.View.CloseCount, 0);
    EXPECT_TRUE(fixture.Exists("text.txt"));
}

TEST(AdjustmentDialog, CaptionsComeFromTextTxtInOrder) {
    DialogFixture fixture;
    fixture.Open();
    const test::FakeAdjustmentView& view = fixture.View;
    EXPECT_TRUE(view.Shown);
    EXPECT_EQ(view.Caption(Adjustment_Form), "Drellion 3D Screensaver Configuration");
    EXPECT_EQ(view.Caption(GroupBox_Sound), "Sound Control");
    EXPECT_EQ(view.Caption(CheckBox_Mouse), "Exit on Mouse Move");
    EXPECT_EQ(view.Caption(Button_Visit), "Visit...");
    EXPECT_EQ(view.Caption(Label_Products), "Visit our official web-site for more great 3D screensavers");
    // After the labels of creation (the two percentages and the monitor choice's, which
    // text.txt has none for), the captions in the order of text.txt.
    std::vector<AdjustmentControl> applied;
    // CaptionOrder also holds the labels set at creation, so these three are filtered out before
    // the sequence is compared. A caption set twice or in the wrong place makes the two lists
    // differ.
    for (const AdjustmentControl control : view.CaptionOrder) {
        if (control != Label_Volume && control != Label_Gamma && control != Label_Monitors) applied.push_back(control);
    }
    const auto order = DialogCaptionOrder();
    EXPECT_EQ(applied, std::vector<AdjustmentControl>(order.begin(), order.end()));
}

TEST(AdjustmentDialog, MissingCaptionsAreEmpty) {
    DialogFixture fixture;
    std::string text = fixture.Read("text.txt");
    const std::string line = "Button_Cancel         .Caption  = Cancel\r\n";
    // If the shipped text no longer contains this exact line, the test stops here; erasing at npos
    // would throw instead of giving a clear failure.
    ASSERT_NE(text.find(line), std::string::npos);
    text.erase(text.find(line), line.size());
    fixture.Folder().Write("text.txt", text);
    // With an old caption in place, an empty result proves that the presenter writes the empty
    // text. If it merely skipped the missing key, "stale" would remain.
    fixture.View.Captions[Button_Cancel] = "stale";
    fixture.Open();
    EXPECT_EQ(fixture.View.Caption(Button_Cancel), "");
    EXPECT_EQ(fixture.View.Caption(Button_OK), "OK");

    DialogFixture noText;
    std::filesystem::remove(noText.Files().TextTxt);
    noText.Open();
    for (const AdjustmentControl control : DialogCaptionOrder()) {
        EXPECT_EQ(noText.View.Caption(control), "") << ControlName(control);
    }
}

TEST(AdjustmentDialog, VisitOpensOnlyWebAddresses) {
    struct Case {
        const char* Address;
        bool Opens;
    };
    const Case cases[] = {
        {"https://www.example.com/drellion/", true},
        {"HTTP://example.org", true},
        {"", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"www.example.com", false},
        {"https://example.com/a b", false},
        {"https://", false},
        {"https://user@/x", false},
        {"https://:443/", false},
        {"https://user@example.org:8443/p?q=1#f", true},
        {"http://example.org/\x01", false},
    };
    for (const Case& c : cases) {
        DialogFixture fixture;
        AdjustmentDialog& dialog = fixture.Open(c.Address);
        dialog.Button_VisitClick();
        // An accepted address must reach the view once and unchanged, so HTTP in capitals stays as
        // it is; a refused one must not reach it at all.
        EXPECT_EQ(fixture.View.OpenedAddresses, c.Opens ? std::vector<std::string>{c.Address}
                                                        : std::vector<std::string>{})
            << c.Address;
        EXPECT_FALSE(dialog.IsClosed());
    }
}

TEST(AboutBox, OpensOnceAndReenablesItsButtonAfterEachClose) {
    DialogFixture fixture;
    AdjustmentDialog& dialog = fixture.Open();
    test::FakeAdjustmentView& view = fixture.View;
    using CloseStep = void (*)(AboutBox&);
    // Each entry closes the box in its own way; the first shows that an ordinary key is enough
    // there, unlike in the settings dialog, where keys other than Escape do nothing.
    const CloseStep closers[] = {
        [](AboutBox& box) { box.About_FormKeyDown('A'); },
        [](AboutBox& box) { box.Button_Bout_OKClick(); },
        [](AboutBox& box) { box.About_FormKeyDown(AdjustmentDialog::EscapeKey); },
        [](AboutBox& box) { box.About_FormClose(); },
    };
    // All rounds share one dialog, so each round after the first also proves that the box can be
    // opened again after the previous way of closing it.
    for (std::size_t round = 0; round < std::size(closers); ++round) {
        dialog.Button_AboutClick();
        ASSERT_EQ(view.Abouts.size(), round + 1);
        EXPECT_FALSE(view.IsEnabled(Button_About)) << round;
        EXPECT_TRUE(dialog.IsAboutOpen());
        dialog.Button_AboutClick();  // a second click while one is open opens nothing
        ASSERT_EQ(view.Abouts.size(), round + 1);

        // The view keeps the state of each box it opened, so Closed can still be read here after
        // the presenter has closed the box.
        test::FakeAboutState& about = *view.Abouts.back();
        ASSERT_TRUE(about.Shown);
        ASSERT_NE(about.Presenter, nullptr);
        closers[round](*about.Presenter);
        EXPECT_TRUE(about.Closed) << round;
        EXPECT_TRUE(view.IsEnabled(Button_About)) << round;
        EXPECT_FALSE(dialog.IsAboutOpen());
        EXPECT_FALSE(dialog.IsClosed()) << "a key in the About box never closes the dialog";
    }
}

TEST(AboutBox, TakesTheNameAndItsCaptions) {
    DialogFixture fixture;
    AdjustmentDialog& dialog = fixture.Open();
    dialog.Button_AboutClick();
    const test::FakeAboutState& about = *fixture.View.Abouts.at(0);
    using enum AboutControl;
    EXPECT_EQ(about.Captions.at(Label_Name), std::string("Drellion 3D Screensaver, version ") + SaverVersion());
    EXPECT_EQ(about.Captions.at(About_Form), "About");
    EXPECT_EQ(about.Captions.at(Button_Bout_OK), "OK");
    EXPECT_FALSE(about.Captions.at(Label_Bout_1).empty());
    // The name comes first because it is set from the program's name and version; the captions
    // follow. The exact comparison also rules out a caption being set twice.
    const std::vector<AboutControl> expected = {Label_Name,   About_Form,   Label_Bout_1, Label_Bout_2,
                                                Label_Bout_3, Label_Bout_4, Button_Bout_OK};
    EXPECT_EQ(about.CaptionOrder, expected);
}

TEST(AboutBox, ClosesWithTheDialog) {
    DialogFixture fixture;
    AdjustmentDialog& dialog = fixture.Open();
    dialog.Button_AboutClick();
    // The handle is copied before the dialog closes, so the state of the box can be checked
    // afterwards.
    const auto about = fixture.View.Abouts.at(0);
    dialog.Adjustment_FormKeyDown(AdjustmentDialog::EscapeKey);
    EXPECT_TRUE(dialog.IsClosed());
    // The box's window goes with the dialog; the dialog's own close step ran once.
    EXPECT_TRUE(about->Released);
    EXPECT_EQ(fixture.View.CloseCount, 1);
}

}  // namespace
}  // namespace drellion
