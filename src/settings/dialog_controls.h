// The controls of the settings dialog and the About box, named as their captions in text.txt.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "settings/monitor_mode.h"
#include "settings/settings_table.h"

namespace drellion {

// Section of text.txt with the settings dialog's captions.
inline constexpr const char* DialogCaptionSection = "Adjustment_Form_Section_TITLES";
// Section of text.txt with the About box's captions.
inline constexpr const char* AboutCaptionSection = "Bout_Form_Section_TITLES";

// The settings dialog and its controls.
enum class AdjustmentControl {
    Adjustment_Form,  // the dialog itself: its caption is the window title
    GroupBox_Sound,
    GroupBox_Graphics,
    GroupBox_Products,
    GroupBox_Misc,
    CheckBox_Music,
    CheckBox_FPS,
    CheckBox_Mouse,
    CheckBox_ShowTime,
    RadioButton_12,
    RadioButton_24,
    Button_Restore,
    Button_Visit,
    Button_About,
    Button_OK,
    Button_Cancel,
    Label_Master,
    Label_Gam,
    Label_Products,
    Label_Volume,
    Label_Gamma,
    TrackBar_Volume,
    TrackBar_Gamma,
    Image_Settings,
    Label_Monitors,     // "Tunnel on:"
    ComboBox_Monitors,  // the monitor choice: main monitor / every monitor
    CheckBox_Idle,      // "Start after": the idle process starts with the session (Linux only)
    SpinEdit_Idle,      // its minutes of inactivity
    Label_IdleMinutes,  // "minutes"
};
inline constexpr std::size_t AdjustmentControlCount = 29;

// The About box and its controls.
enum class AboutControl {
    About_Form,  // the box itself: its caption is the window title
    Label_Name,
    Label_Bout_1,
    Label_Bout_2,
    Label_Bout_3,
    Label_Bout_4,
    Button_Bout_OK,
    Image_About,
    Image1,
    Bevel1,  // the sunken frame around the box's contents
};
inline constexpr std::size_t AboutControlCount = 10;

// The caption of Label_Monitors (text.txt has none for it).
inline constexpr const char* MonitorChoiceCaption = "Tunnel on:";
// The captions of the idle row, "Start after [N] minutes" (text.txt has none for them).
inline constexpr const char* IdleChoiceCaption = "Start after";
inline constexpr const char* IdleMinutesCaption = "minutes";
// What CheckBox_Idle says instead, off and disabled, where a screen-saver daemon of the session
// starts the saver itself.
inline constexpr const char* IdleByXScreenSaverCaption = "Started by XScreenSaver";
inline constexpr const char* IdleByMateCaption = "Started by MATE's screen saver";
// The controls of the idle row, which only shells that start the idle process show.
inline constexpr AdjustmentControl IdleRowControls[] = {AdjustmentControl::CheckBox_Idle, AdjustmentControl::SpinEdit_Idle,
                                                        AdjustmentControl::Label_IdleMinutes};
// True for a control of the idle row.
bool IsIdleRowControl(AdjustmentControl control);
// The monitor choices in the order ComboBox_Monitors lists them.
inline constexpr MonitorMode MonitorChoices[] = {MonitorMode::Primary, MonitorMode::All};
// What ComboBox_Monitors shows for a choice: "main monitor", "every monitor".
const char* MonitorChoiceText(MonitorMode mode);

// The component name of a dialog control, as text.txt spells it.
const char* ControlName(AdjustmentControl control);
// The component name of an About box control.
const char* ControlName(AboutControl control);

// The dialog controls that take a caption from text.txt, in the order it is read.
std::span<const AdjustmentControl> DialogCaptionOrder();
// The About box controls that take a caption from text.txt, in the order it is read.
std::span<const AboutControl> AboutCaptionOrder();

// The caption key of a component: its name padded with spaces to 22 characters, then ".Caption".
std::string CaptionKey(std::string_view componentName);

// The dialog control that shows a stored setting.
AdjustmentControl ControlOf(SettingId setting);
// The stored setting a dialog control shows, if it shows one.
std::optional<SettingId> SettingShownBy(AdjustmentControl control);

}  // namespace drellion
