// Where every control of the settings dialog and the About box stands: one row per control
// with its kind, group, place and tab order in 96-dpi pixels, read by both shells' views.
#pragma once

#include <span>

#include "settings/dialog_controls.h"

namespace drellion {

// What a control is; a shell makes each kind from its own widgets.
enum class ControlKind {
    Form,          // the window's client area
    Picture,       // a panel with a lowered two-pixel bevel, its picture stretched to fill it
    GroupBox,      // a captioned frame around other controls
    Bevel,         // a sunken frame without a caption
    Label,         // left-aligned text
    CentredLabel,  // text centred in its place
    TrackBar,
    CheckBox,
    RadioButton,
    Button,
    Choice,        // a drop-down list of fixed items
    Number,        // a whole-number field with up and down arrows
};

// A rectangle in 96-dpi pixels.
struct LayoutRect {
    int X = 0, Y = 0, Width = 0, Height = 0;

    // The first column right of the rectangle.
    constexpr int Right() const { return X + Width; }
    // The first row below the rectangle.
    constexpr int Bottom() const { return Y + Height; }
    constexpr bool operator==(const LayoutRect&) const = default;
};

// The size a text takes in the font in use, in 96-dpi pixels.
struct TextSize {
    int Width = 0, Height = 0;
};

// The tab order of a control that never takes the focus.
inline constexpr int NoTabStop = -1;

// One control: its place is relative to the corner of its group (a group box, a bevel, or the
// form itself, whose group is the form).
template <typename Control>
struct LayoutRow {
    Control Id;
    ControlKind Kind;
    Control Group;
    LayoutRect Place;
    int TabOrder;  // 0, 1, ... among the controls that take the focus; NoTabStop for the others
};

using DialogRow = LayoutRow<AdjustmentControl>;
using AboutRow = LayoutRow<AboutControl>;

// The settings dialog: client width, outer height (caption and borders included) and the
// client height that outer height leaves under a 29-pixel caption and frame. The Graphics and
// Misc boxes are 26 pixels taller than the dialog's first design, for the monitor choice; the
// Misc box's extra room holds the idle row, where a shell shows it.
inline constexpr int DialogClientWidth = 536;
inline constexpr int DialogOuterHeight = 366;
inline constexpr int DialogClientHeight = 337;
// The About box's client area.
inline constexpr int AboutClientWidth = 449;
inline constexpr int AboutClientHeight = 202;

// Both track bars: a tick every 10 positions and a 20-pixel thumb.
inline constexpr int TrackBarTickStep = 10;
inline constexpr int TrackBarThumbLength = 20;
// Controls keep this far inside the frame of their group box or bevel.
inline constexpr int FrameInset = 4;
// A label that grows keeps this far from its neighbours.
inline constexpr int NeighbourGap = 4;

// The settings dialog's controls, the dialog itself first.
std::span<const DialogRow> DialogLayout();
// The About box's controls, the box itself first.
std::span<const AboutRow> AboutLayout();

// The row of one control.
const DialogRow& RowOf(AdjustmentControl control);
const AboutRow& RowOf(AboutControl control);

// A control's place in its form's client area.
LayoutRect FormPlace(AdjustmentControl control);
LayoutRect FormPlace(AboutControl control);

// The place in the client area of a label showing a text of `text` size: as wide as the text
// (a centred label keeps its centre) and at least as high as its row, but never beyond the
// inside of its group or into a neighbour on its line or below it.
LayoutRect FittedLabelPlace(AdjustmentControl label, TextSize text);
LayoutRect FittedLabelPlace(AboutControl label, TextSize text);

// True for the two kinds of label.
constexpr bool IsLabel(ControlKind kind) {
    return kind == ControlKind::Label || kind == ControlKind::CentredLabel;
}

// A length measured in pixels of a `dpi` display, in 96-dpi pixels rounded up, so that scaling
// it back never gives less than was measured.
int DesignPixels(int devicePixels, int dpi);

}  // namespace drellion
