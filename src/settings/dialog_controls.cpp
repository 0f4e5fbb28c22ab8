// Names and caption order of the dialog's and the About box's controls.
#include "settings/dialog_controls.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace drellion {
namespace {

// Names of the dialog's controls, in the order of AdjustmentControl.
constexpr std::array<const char*, AdjustmentControlCount> DialogNames = {
    "Adjustment_Form", "GroupBox_Sound",  "GroupBox_Graphics", "GroupBox_Products", "GroupBox_Misc",
    "CheckBox_Music",  "CheckBox_FPS",    "CheckBox_Mouse",    "CheckBox_ShowTime", "RadioButton_12",
    "RadioButton_24",  "Button_Restore",  "Button_Visit",      "Button_About",      "Button_OK",
    "Button_Cancel",   "Label_Master",    "Label_Gam",         "Label_Products",    "Label_Volume",
    "Label_Gamma",     "TrackBar_Volume", "TrackBar_Gamma",    "Image_Settings",    "Label_Monitors",
    "ComboBox_Monitors", "CheckBox_Idle", "SpinEdit_Idle",     "Label_IdleMinutes",
};

// Names of the About box's controls, in the order of AboutControl.
constexpr std::array<const char*, AboutControlCount> AboutNames = {
    "About_Form",   "Label_Name",   "Label_Bout_1",   "Label_Bout_2", "Label_Bout_3",
    "Label_Bout_4", "Button_Bout_OK", "Image_About", "Image1",       "Bevel1",
};

// Width of the name part of a caption key.
constexpr std::size_t CaptionNameWidth = 22;

}  // namespace

// Every mode other than All reads as the main monitor.
const char* MonitorChoiceText(MonitorMode mode) {
    return mode == MonitorMode::All ? "every monitor" : "main monitor";
}

// Membership comes from IdleRowControls alone, so a control added to that array counts here at
// once.
bool IsIdleRowControl(AdjustmentControl control) {
    return std::find(std::begin(IdleRowControls), std::end(IdleRowControls), control) != std::end(IdleRowControls);
}

// The enumerator's value is the index, so DialogNames must change in step with the enum:
// CheckBox_Music has the value 5 and finds the sixth name. A name missing from the end of the
// array would still compile and leave a null pointer here.
const char* ControlName(AdjustmentControl control) {
    return DialogNames[static_cast<std::size_t>(control)];
}

// Indexes AboutNames by enumerator value, under the same rule of matching order.
const char* ControlName(AboutControl control) {
    return AboutNames[static_cast<std::size_t>(control)];
}

std::span<const AdjustmentControl> DialogCaptionOrder() {
    using enum AdjustmentControl;
    // Static, because the returned span only points at the array and must outlive the call. The
    // controls from Label_Volume on are left out, as they take no caption from text.txt.
    static constexpr std::array order = {
        Adjustment_Form, GroupBox_Sound,    GroupBox_Graphics, GroupBox_Products, GroupBox_Misc,
        CheckBox_Music,  CheckBox_FPS,      CheckBox_Mouse,    CheckBox_ShowTime, RadioButton_12,
        RadioButton_24,  Button_Restore,    Button_Visit,      Button_About,      Button_OK,
        Button_Cancel,   Label_Master,      Label_Gam,         Label_Products,
    };
    return order;
}

std::span<const AboutControl> AboutCaptionOrder() {
    using enum AboutControl;
    static constexpr std::array order = {About_Form, Label_Bout_1, Label_Bout_2, Label_Bout_3, Label_Bout_4,
                                         Button_Bout_OK};
    // Label_Name, the two pictures and the bevel are not in this list.
    return order;
}

std::string CaptionKey(std::string_view componentName) {
    std::string key(componentName);
    // Button_OK has 9 characters and gets 13 spaces, so its key is 30 long with the suffix. The
    // size test keeps a name longer than 22 whole, where resize would cut it.
    if (key.size() < CaptionNameWidth) key.resize(CaptionNameWidth, ' ');
    return key + ".Caption";
}

AdjustmentControl ControlOf(SettingId setting) {
    switch (setting) {
        case SettingId::Volume: return AdjustmentControl::TrackBar_Volume;
        case SettingId::Gamma: return AdjustmentControl::TrackBar_Gamma;
        case SettingId::Music: return AdjustmentControl::CheckBox_Music;
        case SettingId::Fps: return AdjustmentControl::CheckBox_FPS;
        case SettingId::Mouse: return AdjustmentControl::CheckBox_Mouse;
        case SettingId::ShowTime: return AdjustmentControl::CheckBox_ShowTime;
        case SettingId::Clock12: return AdjustmentControl::RadioButton_12;
        case SettingId::Clock24: return AdjustmentControl::RadioButton_24;
    }
    // Reached only by a value that no case lists; the form itself stands for no setting.
    return AdjustmentControl::Adjustment_Form;
}

// Inverts ControlOf by trying each row of SettingsTable, so the pairing is written down once.
// CheckBox_Music matches the Music row, while Button_OK matches none and gives nullopt.
std::optional<SettingId> SettingShownBy(AdjustmentControl control) {
    for (const SettingDefinition& setting : SettingsTable()) {
        if (ControlOf(setting.Id) == control) return setting.Id;
    }
    return std::nullopt;
}

}  // namespace drellion
