// The settings dialog's presenter: every rule of the dialog, talking to its view only.
#include "dialog/adjustment_dialog.h"

#include <algorithm>
#include <optional>
#include <system_error>
#include <utility>

#include "settings/ini_file.h"
#include "settings/user_settings_file.h"
#include "settings/web_address.h"

namespace drellion {
namespace {

// What CheckBox_Idle says while `daemon` runs in the session.
const char* IdleCheckBoxCaption(SessionSaverDaemon daemon) {
    switch (daemon) {
        case SessionSaverDaemon::XScreenSaver: return IdleByXScreenSaverCaption;
        case SessionSaverDaemon::MateScreenSaver: return IdleByMateCaption;
        case SessionSaverDaemon::NoDaemon: break;
    }
    return IdleChoiceCaption;
}

}  // namespace

std::string VolumeLabelText(int position) {
    return position >= 99 ? std::string("100%") : std::to_string(position) + "%";
}

std::string GammaLabelText(int position) {
    return std::to_string(position) + "%";
}

AdjustmentDialog::AdjustmentDialog(AdjustmentView& view, DialogFiles files, std::string saverName,
                                   std::string webSiteUrl, IdleStartup* idleStartup)
    : view_(view),
      files_(std::move(files)),
      saverName_(std::move(saverName)),
      webSiteUrl_(std::move(webSiteUrl)),
      idle_(idleStartup) {
    view_.Connect(*this);
}

AdjustmentDialog::~AdjustmentDialog() = default;

void AdjustmentDialog::Adjustment_FormCreate() {
    for (const SettingDefinition& setting : SettingsTable()) {
        // Values and view are written directly, not through SetControl: values_ starts zeroed, so
        // SetControl would skip a design value of 0 and the view would never receive it.
        ValueOf(values_, setting.Id) = setting.DesignValue;
        view_.SetValue(setting.Id, setting.DesignValue);
    }
    // The loop above runs no change handlers, so both percentage labels are filled in here.
    view_.SetCaption(AdjustmentControl::Label_Volume, VolumeLabelText(ValueOf(values_, SettingId::Volume)));
    view_.SetCaption(AdjustmentControl::Label_Gamma, GammaLabelText(ValueOf(values_, SettingId::Gamma)));
    view_.SetCaption(AdjustmentControl::Label_Monitors, MonitorChoiceCaption);
    monitors_ = MonitorMode::Primary;
    view_.SetMonitorChoice(monitors_);
    if (idle_) {
        // Must precede the IdleRowActive calls below and in LoadSettings, which depend on daemon_.
        daemon_ = idle_->RunningDaemon();
        view_.SetCaption(AdjustmentControl::CheckBox_Idle, IdleCheckBoxCaption(daemon_));
        view_.SetCaption(AdjustmentControl::Label_IdleMinutes, IdleMinutesCaption);
        // The note takes the whole row: the daemon's own settings say when it starts.
        view_.SetVisible(AdjustmentControl::SpinEdit_Idle, IdleRowActive());
        view_.SetVisible(AdjustmentControl::Label_IdleMinutes, IdleRowActive());
        idleOn_ = false;
        idleMinutes_ = DefaultIdleDialogMinutes;
        ShowIdleChoice();
    }
    for (const AdjustmentControl control : {AdjustmentControl::TrackBar_Volume, AdjustmentControl::RadioButton_12,
                                            AdjustmentControl::RadioButton_24, AdjustmentControl::Button_About}) {
        view_.SetEnabled(control, true);
    }
    // Comes last because it builds on the state set above: only values that differ from the design
    // values reach the view, and a stored Music of 0 replacing a 1 disables the volume bar, which
    // the loop above would otherwise enable again.
    LoadSettings();
}

void AdjustmentDialog::Adjustment_FormShow() {
    view_.ShowForm();
    ApplyDialogCaptions();
}

void AdjustmentDialog::ControlChanged(SettingId setting, int value) {
    if (closed_) return;
    SetControl(setting, value);
}

void AdjustmentDialog::MonitorChoiceChanged(MonitorMode mode) {
    if (!closed_) monitors_ = mode;
}

void AdjustmentDialog::IdleChoiceChanged(bool on, int minutes) {
    if (closed_ || !IdleRowActive()) return;
    const int kept = std::clamp(minutes, MinIdleDialogMinutes, MaxIdleDialogMinutes);
    // Compared before idleOn_ is overwritten; a change of minutes alone leaves the enabled states
    // as they are.
    const bool switched = on != idleOn_;
    idleOn_ = on;
    idleMinutes_ = kept;
    // Only a corrected number goes back to the view: with the range 1 to 1440, 2000 is shown as
    // 1440, while 30 is left as typed.
    if (kept != minutes) view_.SetIdleChoice(idleOn_, idleMinutes_);
    if (switched) CheckBox_IdleClick();
}

void AdjustmentDialog::Adjustment_FormKeyDown(int key) {
    if (key == EscapeKey) CloseDialog();
}

void AdjustmentDialog::Adjustment_FormClose() {
    CloseDialog();
}

void AdjustmentDialog::Button_RestoreClick() {
    if (closed_) return;
    // Taken before LoadSettings replaces idleStored_ with what it reads once the file is removed;
    // otherwise the test below could not tell that an idle process had been asked for.
    const int stored = idleStored_;
    std::error_code ignored;
    // The error_code overload does not throw when removal fails, and a file that does not exist is
    // no error.
    std::filesystem::remove(files_.UserSettings, ignored);
    LoadSettings();
    if (!idle_) return;
    try {
        // Runs even when a daemon makes the row inactive. If it throws, RunNow is skipped and the
        // error is shown, with the controls already reloaded.
        idle_->Apply(0);
        if (stored > 0) idle_->RunNow(0);
    } catch (const SaverError& error) {
        view_.ShowError(error.what());
    }
}

void AdjustmentDialog::Button_OKClick() {
    if (closed_) return;
    try {
        // Saving comes first, so a failed write leaves the idle start untouched. An error from any
        // step in this block returns before CloseDialog.
        SaveSettings();
        if (IdleRowActive()) {
            const int minutes = IdleMinutes();
            idle_->Apply(minutes);
            // A row that was off and stays off stops nothing: the user may run "drellion --idle"
            // another way (a compositor's exec line).
            if (minutes > 0 || idleStored_ > 0) idle_->RunNow(minutes);
            // Updated only after both calls succeed. If one throws, the old number stays, so after
            // turning a stored 10 off, pressing OK again still reaches RunNow(0).
            idleStored_ = minutes;
        }
    } catch (const SaverError& error) {
        view_.ShowError(error.what());
        return;
    }
    CloseDialog();
}

void AdjustmentDialog::Button_CancelClick() {
    CloseDialog();
}

void AdjustmentDialog::Button_VisitClick() {
    if (!closed_ && IsWebAddress(webSiteUrl_)) view_.OpenWebAddress(webSiteUrl_);
}

void AdjustmentDialog::Button_AboutClick() {
    if (closed_ || IsAboutOpen()) return;
    view_.SetEnabled(AdjustmentControl::Button_About, false);
    // The callback runs inside AboutBox::CloseBox, so it only enables the button; resetting about_
    // there would destroy the box in the middle of its own method. A closed box therefore stays in
    // about_ until the next one replaces it or the dialog closes.
    about_ = std::make_unique<AboutBox>(view_.CreateAboutView(), files_.TextTxt, saverName_,
                                        [this] { view_.SetEnabled(AdjustmentControl::Button_About, true); });
    about_->About_FormCreate();
    about_->About_FormShow();
}

void AdjustmentDialog::TrackBar_VolumeChange() {
    view_.SetCaption(AdjustmentControl::Label_Volume, VolumeLabelText(ValueOf(values_, SettingId::Volume)));
}

void AdjustmentDialog::TrackBar_GammaChange() {
    view_.SetCaption(AdjustmentControl::Label_Gamma, GammaLabelText(ValueOf(values_, SettingId::Gamma)));
}

void AdjustmentDialog::CheckBox_MusicClick() {
    view_.SetEnabled(AdjustmentControl::TrackBar_Volume, ValueOf(values_, SettingId::Music) != 0);
}

void AdjustmentDialog::CheckBox_ShowTimeClick() {
    const bool clockShown = ValueOf(values_, SettingId::ShowTime) != 0;
    view_.SetEnabled(AdjustmentControl::RadioButton_12, clockShown);
    view_.SetEnabled(AdjustmentControl::RadioButton_24, clockShown);
}

void AdjustmentDialog::CheckBox_IdleClick() {
    view_.SetEnabled(AdjustmentControl::SpinEdit_Idle, idleOn_ && IdleRowActive());
    view_.SetEnabled(AdjustmentControl::Label_IdleMinutes, idleOn_ && IdleRowActive());
}

void AdjustmentDialog::ShowIdleChoice() {
    view_.SetIdleChoice(idleOn_, idleMinutes_);
    // Without an active row the check box is disabled too; the call below then disables the
    // minutes whatever idleOn_ says.
    view_.SetEnabled(AdjustmentControl::CheckBox_Idle, IdleRowActive());
    CheckBox_IdleClick();
}

void AdjustmentDialog::LoadSettings() {
    const SettingValues loaded = ReadDialogSettings(files_.SettingsTxt, files_.UserSettings);
    // Going through SetControl keeps the clock formats exclusive: if the stored values had both
    // on, the one later in the table would win, since setting it clears the other.
    for (const SettingDefinition& setting : SettingsTable()) SetControl(setting.Id, ValueOf(loaded, setting.Id));
    monitors_ = ReadMonitorChoice(files_.UserSettings);
    view_.SetMonitorChoice(monitors_);
    if (idle_) {
        const int minutes = ReadIdleChoice(files_.UserSettings).Minutes;
        // Keeps the file's number even when a daemon makes the row show off, so it can differ from
        // IdleMinutes().
        idleStored_ = minutes;
        // Where a daemon starts the saver the row shows off, whatever is stored.
        idleOn_ = minutes > 0 && IdleRowActive();
        // An off row gets the default minutes, so ticking the box starts from a usable number, not
        // 0.
        idleMinutes_ = idleOn_ ? minutes : DefaultIdleDialogMinutes;
        ShowIdleChoice();
    }
}

void AdjustmentDialog::SaveSettings() {
    // An active row passes its minutes, with 0 meaning off; an inactive one passes no value, which
    // is distinct from switching the idle start off.
    WriteUserSettings(files_.UserSettings, values_, monitors_,
                      IdleRowActive() ? std::optional<int>(IdleMinutes()) : std::nullopt);
}

void AdjustmentDialog::ApplyDialogCaptions() {
    const IniFile text(files_.TextTxt);
    for (const AdjustmentControl control : DialogCaptionOrder()) {
        view_.SetCaption(control, text.ReadString(DialogCaptionSection, CaptionKey(ControlName(control)), ""));
    }
}

void AdjustmentDialog::SetControl(SettingId setting, int value) {
    const SettingDefinition& definition = DefinitionOf(setting);
    // Positions are clamped to the definition's range; other kinds become 0 or 1, so 5 counts as
    // on.
    value = definition.Kind == SettingKind::Position ? std::clamp(value, definition.Min, definition.Max)
                                                     : (value != 0 ? 1 : 0);
    int& current = ValueOf(values_, setting);
    // Ends the recursion between the clock formats and absorbs echoes: current is stored before
    // SetValue, so a view reporting the same value back stops here.
    if (current == value) return;
    current = value;
    view_.SetValue(setting, value);
    switch (setting) {
        case SettingId::Volume: TrackBar_VolumeChange(); break;
        case SettingId::Gamma: TrackBar_GammaChange(); break;
        case SettingId::Music: CheckBox_MusicClick(); break;
        case SettingId::ShowTime: CheckBox_ShowTimeClick(); break;
        case SettingId::Clock12:
            // Only switching on clears the partner. Clock12 set to 1 calls SetControl for Clock24
            // with 0, which goes no further; clearing one never selects the other, so both may be
            // off.
            if (value != 0) SetControl(SettingId::Clock24, 0);
            break;
        case SettingId::Clock24:
            if (value != 0) SetControl(SettingId::Clock12, 0);
            break;
        case SettingId::Fps:
        case SettingId::Mouse: break;
    }
}

void AdjustmentDialog::CloseDialog() {
    if (closed_) return;
    // Set before the form closes, so a close event raised by CloseForm returns at the check above,
    // and the user-event handlers ignore late input.
    closed_ = true;
    // Destroys an open box without running its CloseBox, so its callback does not enable the About
    // button of a dialog that is going away.
    about_.reset();
    view_.CloseForm();
}

}  // namespace drellion
