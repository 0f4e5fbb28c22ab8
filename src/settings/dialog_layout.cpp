// The layout tables of the settings dialog and the About box, and the rule that sizes a label
// to its text.
#include "settings/dialog_layout.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace drellion {
namespace {

// The bottom row of buttons stands 60 pixels above the dialog's outer height.
constexpr int ButtonsTop = DialogOuterHeight - 60;

// The settings dialog, in its controls' creation order; places inside a group box are relative
// to the box.
constexpr std::array<DialogRow, AdjustmentControlCount> DialogRows = [] {
    using enum AdjustmentControl;
    using K = ControlKind;
    return std::array<DialogRow, AdjustmentControlCount>{{
        {Adjustment_Form, K::Form, Adjustment_Form, {0, 0, DialogClientWidth, DialogClientHeight}, NoTabStop},
        {Image_Settings, K::Picture, Adjustment_Form, {263, 8, 266, 138}, NoTabStop},
        {GroupBox_Sound, K::GroupBox, Adjustment_Form, {8, 5, 250, 101}, NoTabStop},
        {Label_Master, K::Label, GroupBox_Sound, {12, 19, 77, 13}, NoTabStop},
        {Label_Volume, K::Label, GroupBox_Sound, {121, 19, 23, 13}, NoTabStop},
        {TrackBar_Volume, K::TrackBar, GroupBox_Sound, {6, 40, 240, 25}, 0},
        {CheckBox_Music, K::CheckBox, GroupBox_Sound, {12, 71, 97, 17}, 1},
        {GroupBox_Graphics, K::GroupBox, Adjustment_Form, {264, 148, 265, 100}, NoTabStop},
        {Label_Gam, K::Label, GroupBox_Graphics, {12, 22, 80, 13}, NoTabStop},
        {Label_Gamma, K::Label, GroupBox_Graphics, {128, 22, 29, 13}, NoTabStop},
        {TrackBar_Gamma, K::TrackBar, GroupBox_Graphics, {8, 44, 250, 25}, 2},
        {Label_Monitors, K::Label, GroupBox_Graphics, {12, 76, 60, 13}, NoTabStop},
        {ComboBox_Monitors, K::Choice, GroupBox_Graphics, {80, 72, 130, 21}, 3},
        {GroupBox_Products, K::GroupBox, Adjustment_Form, {8, 250, 525, 50}, NoTabStop},
        {Label_Products, K::Label, GroupBox_Products, {8, 20, 256, 13}, NoTabStop},
        {Button_Visit, K::Button, GroupBox_Products, {334, 16, 87, 23}, 4},
        {Button_About, K::Button, GroupBox_Products, {428, 16, 87, 23}, 5},
        {GroupBox_Misc, K::GroupBox, Adjustment_Form, {8, 110, 250, 138}, NoTabStop},
        {CheckBox_FPS, K::CheckBox, GroupBox_Misc, {137, 44, 108, 17}, 6},
        {CheckBox_ShowTime, K::CheckBox, GroupBox_Misc, {12, 44, 121, 17}, 7},
        {CheckBox_Mouse, K::CheckBox, GroupBox_Misc, {12, 21, 233, 17}, 8},
        {RadioButton_12, K::RadioButton, GroupBox_Misc, {32, 68, 117, 17}, 9},
        {RadioButton_24, K::RadioButton, GroupBox_Misc, {32, 88, 117, 17}, 10},
        {CheckBox_Idle, K::CheckBox, GroupBox_Misc, {12, 112, 76, 17}, 11},
        {SpinEdit_Idle, K::Number, GroupBox_Misc, {88, 110, 74, 21}, 12},
        {Label_IdleMinutes, K::Label, GroupBox_Misc, {166, 114, 60, 13}, NoTabStop},
        {Button_Restore, K::Button, Adjustment_Form, {12, ButtonsTop, 163, 23}, 13},
        {Button_OK, K::Button, Adjustment_Form, {341, ButtonsTop, 87, 23}, 14},
        {Button_Cancel, K::Button, Adjustment_Form, {435, ButtonsTop, 87, 23}, 15},
    }};
}();

// The About box; everything but the box stands in the bevel at (8, 8), so the form's
// coordinates are these plus 8.
constexpr std::array<AboutRow, AboutControlCount> AboutRows = [] {
    using enum AboutControl;
    using K = ControlKind;
    return std::array<AboutRow, AboutControlCount>{{
        {About_Form, K::Form, About_Form, {0, 0, AboutClientWidth, AboutClientHeight}, NoTabStop},
        {Bevel1, K::Bevel, About_Form, {8, 8, 433, 189}, NoTabStop},
        {Label_Name, K::CentredLabel, Bevel1, {95, 8, 243, 13}, NoTabStop},
        {Label_Bout_1, K::CentredLabel, Bevel1, {96, 40, 243, 13}, NoTabStop},
        {Label_Bout_2, K::CentredLabel, Bevel1, {95, 60, 243, 13}, NoTabStop},
        {Label_Bout_3, K::CentredLabel, Bevel1, {97, 80, 241, 13}, NoTabStop},
        {Label_Bout_4, K::CentredLabel, Bevel1, {95, 116, 242, 13}, NoTabStop},
        {Button_Bout_OK, K::Button, Bevel1, {184, 156, 75, 25}, 0},
        {Image_About, K::Picture, Bevel1, {344, 28, 77, 77}, NoTabStop},
        {Image1, K::Picture, Bevel1, {12, 28, 77, 77}, NoTabStop},
    }};
}();

// The row of `control` in `rows`.
template <typename Control, std::size_t Count>
const LayoutRow<Control>& Find(const std::array<LayoutRow<Control>, Count>& rows, Control control) {
    for (const LayoutRow<Control>& row : rows) {
        if (row.Id == control) return row;
    }
    throw std::logic_error("a dialog control without a layout row");
}

// The place of `control` in the client area: its own place moved by its groups' corners.
template <typename Control, std::size_t Count>
LayoutRect PlaceInForm(const std::array<LayoutRow<Control>, Count>& rows, Control control) {
    const LayoutRow<Control>* row = &Find(rows, control);
    LayoutRect place = row->Place;
    for (row = &Find(rows, row->Group); row->Kind != ControlKind::Form; row = &Find(rows, row->Group)) {
        place.X += row->Place.X;
        place.Y += row->Place.Y;
    }
    return place;
}

// True when the spans [a, a + aLength) and [b, b + bLength) share a pixel.
constexpr bool Overlap(int a, int aLength, int b, int bLength) {
    return a < b + bLength && b < a + aLength;
}

// A label's place for a text of `text` size, in its group's coordinates.
template <typename Control, std::size_t Count>
LayoutRect FitLabel(const std::array<LayoutRow<Control>, Count>& rows, Control label, TextSize text) {
    const LayoutRow<Control>& row = Find(rows, label);
    if (!IsLabel(row.Kind)) throw std::logic_error("only a label fits its text");
    const LayoutRow<Control>& group = Find(rows, row.Group);
    const int inset = group.Kind == ControlKind::Form ? 0 : FrameInset;
    const LayoutRect& own = row.Place;
    // The columns the label may take: inside its group, short of its neighbours on its line.
    int left = inset;
    int right = group.Place.Width - inset;
    for (const LayoutRow<Control>& other : rows) {
        if (other.Id == label || other.Group != row.Group || other.Id == row.Group) continue;
        const LayoutRect& place = other.Place;
        if (!Overlap(own.Y, own.Height, place.Y, place.Height)) continue;
        if (place.X >= own.Right()) right = std::min(right, place.X - NeighbourGap);
        if (place.Right() <= own.X) left = std::max(left, place.Right() + NeighbourGap);
    }
    LayoutRect fitted = own;
    if (row.Kind == ControlKind::CentredLabel) {
        // Twice the centre, so that a centre between two pixels stays where it is.
        const int centre2 = 2 * own.X + own.Width;
        const int room = std::max(0, std::min(centre2 - 2 * left, 2 * right - centre2));
        fitted.Width = std::min(text.Width, room);
        fitted.X = (centre2 - fitted.Width) / 2;
    } else {
        fitted.Width = std::clamp(text.Width, 0, std::max(0, right - own.X));
    }
    // The rows it may take: at least its own, down to the group's inside or a control below.
    int bottom = group.Place.Height - inset;
    for (const LayoutRow<Control>& other : rows) {
        if (other.Id == label || other.Group != row.Group || other.Id == row.Group) continue;
        const LayoutRect& place = other.Place;
        if (place.Y >= own.Bottom() && Overlap(fitted.X, fitted.Width, place.X, place.Width)) {
            bottom = std::min(bottom, place.Y - NeighbourGap);
        }
    }
    fitted.Height = std::max(own.Height, std::min(text.Height, bottom - own.Y));
    return fitted;
}

// A place in a group's coordinates moved into the client area.
template <typename Control, std::size_t Count>
LayoutRect InForm(const std::array<LayoutRow<Control>, Count>& rows, Control control, LayoutRect place) {
    const LayoutRect corner = PlaceInForm(rows, control);
    const LayoutRect& own = Find(rows, control).Place;
    place.X += corner.X - own.X;
    place.Y += corner.Y - own.Y;
    return place;
}

}  // namespace

std::span<const DialogRow> DialogLayout() {
    return DialogRows;
}

std::span<const AboutRow> AboutLayout() {
    return AboutRows;
}

const DialogRow& RowOf(AdjustmentControl control) {
    return Find(DialogRows, control);
}

const AboutRow& RowOf(AboutControl control) {
    return Find(AboutRows, control);
}

LayoutRect FormPlace(AdjustmentControl control) {
    return PlaceInForm(DialogRows, control);
}

LayoutRect FormPlace(AboutControl control) {
    return PlaceInForm(AboutRows, control);
}

LayoutRect FittedLabelPlace(AdjustmentControl label, TextSize text) {
    return InForm(DialogRows, label, FitLabel(DialogRows, label, text));
}

LayoutRect FittedLabelPlace(AboutControl label, TextSize text) {
    return InForm(AboutRows, label, FitLabel(AboutRows, label, text));
}

int DesignPixels(int devicePixels, int dpi) {
    if (dpi <= 0) return devicePixels;
    return (devicePixels * 96 + dpi - 1) / dpi;
}

}  // namespace drellion
