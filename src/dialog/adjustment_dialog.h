// The settings dialog's behaviour, apart from any widgets: the working copy of the eight
// settings, the monitor choice and the idle row, labels and enabled states, Restore Defaults,
// OK, Cancel, Visit and the About box.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "dialog/about_box.h"
#include "platform/platform.h"
#include "settings/idle_choice.h"
#include "settings/settings_table.h"

namespace drellion {

// The files the dialog reads, writes and removes.
struct DialogFiles {
    std::filesystem::path UserSettings;  // the user's settings, written by OK
    std::filesystem::path SettingsTxt;   // extracted defaults (removed by whoever extracted them)
    std::filesystem::path TextTxt;       // extracted captions (likewise)
};

// The settings dialog, driving an AdjustmentView.
class AdjustmentDialog {
public:
    // Key code of Escape, the one key the dialog reacts to.
    static constexpr int EscapeKey = 0x1B;

    // A dialog over `view` (which must outlive it); `saverName` and `webSiteUrl` are the
    // texts read at start-up. With `idleStartup` (which must outlive it) the dialog has the
    // idle row, and OK and Restore Defaults hand it the idle choice; without, the row is left
    // alone and IdleMinutes never written.
    AdjustmentDialog(AdjustmentView& view, DialogFiles files, std::string saverName, std::string webSiteUrl,
                     IdleStartup* idleStartup = nullptr);
    ~AdjustmentDialog();
    AdjustmentDialog(const AdjustmentDialog&) = delete;
    AdjustmentDialog& operator=(const AdjustmentDialog&) = delete;

    // Creation: the controls' design-time state, then the stored settings.
    void Adjustment_FormCreate();
    // Showing: the dialog comes to the front with the focus on OK, then takes its captions.
    void Adjustment_FormShow();

    // The user changed the control of `setting` to `value` (position, or 0 / 1).
    void ControlChanged(SettingId setting, int value);
    // The user picked where the tunnel runs in ComboBox_Monitors.
    void MonitorChoiceChanged(MonitorMode mode);
    // The user ticked or cleared CheckBox_Idle or changed SpinEdit_Idle's minutes (kept
    // within 1 to 1440).
    void IdleChoiceChanged(bool on, int minutes);
    // A key went down on the dialog or one of its controls; Escape closes without saving.
    void Adjustment_FormKeyDown(int key);
    // The window system's close box: closes without saving.
    void Adjustment_FormClose();

    // Deletes the user file, then loads the defaults into the controls; the idle process no
    // longer starts with the session, and a running one the stored choice had asked for stops.
    void Button_RestoreClick();
    // Saves (the idle choice goes to the IdleStartup too: the row on runs the session's idle
    // process at once, turned off it stops it), then closes; a failed save shows the error and
    // keeps the dialog open. Where a screen-saver daemon runs the idle choice is left as stored.
    void Button_OKClick();
    // Closes without saving.
    void Button_CancelClick();
    // Opens the home page when its address is an http or https one.
    void Button_VisitClick();
    // Opens the About box (one at a time) and disables this button until it closes.
    void Button_AboutClick();

    // Volume position change: Label_Volume reads the position and "%", "100%" from 99 on.
    void TrackBar_VolumeChange();
    // Gamma position change: Label_Gamma reads the position and "%".
    void TrackBar_GammaChange();
    // Music click: the volume track bar is enabled exactly when music is on.
    void CheckBox_MusicClick();
    // Show-time click: both clock-format buttons are enabled exactly when the clock is on.
    void CheckBox_ShowTimeClick();
    // Idle click: the minutes and their label are enabled exactly when the idle start is on
    // (and no screen-saver daemon of the session starts the saver).
    void CheckBox_IdleClick();

    // Puts the defaults and the user file's values (the monitor choice too) into the controls.
    void LoadSettings();
    // Writes the controls' values and the monitor choice to the user file. Throws IniWriteError.
    void SaveSettings();
    // Sets the captions of section "Adjustment_Form_Section_TITLES" in their order.
    void ApplyDialogCaptions();

    // The controls' values, the working copy of the settings.
    const SettingValues& Values() const { return values_; }
    // The monitor choice the dialog holds.
    MonitorMode MonitorChoice() const { return monitors_; }
    // The idle row's minutes when its start is on, else 0.
    int IdleMinutes() const { return idleOn_ ? idleMinutes_ : 0; }
    // True once the dialog has closed.
    bool IsClosed() const { return closed_; }
    // True while an About box is open.
    bool IsAboutOpen() const { return about_ && about_->IsOpen(); }

private:
    // Sets one control: clamps to its range, and when the value changes shows it and runs its
    // change behaviour; radio buttons clear each other.
    void SetControl(SettingId setting, int value);
    // Closes the dialog: the About box goes with it (whoever extracted the two text files
    // removes them).
    void CloseDialog();
    // Puts the idle choice into the idle row and sets the enabled states it implies.
    void ShowIdleChoice();
    // Whether the user can change the idle row: it has one, and no daemon starts the saver.
    bool IdleRowActive() const { return idle_ && daemon_ == SessionSaverDaemon::NoDaemon; }

    AdjustmentView& view_;
    DialogFiles files_;
    std::string saverName_;
    std::string webSiteUrl_;
    SettingValues values_{};
    MonitorMode monitors_ = MonitorMode::Primary;
    IdleStartup* idle_ = nullptr;
    SessionSaverDaemon daemon_ = SessionSaverDaemon::NoDaemon;  // asked once, when the dialog opens
    int idleStored_ = 0;  // the minutes in the user file when last loaded or saved (0: off)
    bool idleOn_ = false;
    int idleMinutes_ = DefaultIdleDialogMinutes;
    std::unique_ptr<AboutBox> about_;
    bool closed_ = false;
};

// The text of Label_Volume for a volume position: "N%", or "100%" at 99 and above.
std::string VolumeLabelText(int position);
// The text of Label_Gamma for a gamma position: "N%".
std::string GammaLabelText(int position);

}  // namespace drellion
