// The layout tables of the settings dialog and the About box: one row per control, every row
// inside its group and the form, no two neighbours on top of each other, a sane tab order, and
// labels sized to their texts without leaving their room.
#include "settings/dialog_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace drellion {
namespace {

// A rectangle for failure messages.
std::string Text(const LayoutRect& r) {
    return "(" + std::to_string(r.X) + ", " + std::to_string(r.Y) + "; " + std::to_string(r.Width) + " x " +
           std::to_string(r.Height) + ")";
}

// True when `inner` lies within `outer` shrunk by `inset` on every side.
bool Inside(const LayoutRect& inner, const LayoutRect& outer, int inset) {
    return inner.X >= outer.X + inset && inner.Y >= outer.Y + inset && inner.Right() <= outer.Right() - inset &&
           inner.Bottom() <= outer.Bottom() - inset;
}

// True for the kinds of control that take the focus.
bool TakesFocus(ControlKind kind) {
    return kind == ControlKind::TrackBar || kind == ControlKind::CheckBox || kind == ControlKind::RadioButton ||
           kind == ControlKind::Button || kind == ControlKind::Choice || kind == ControlKind::Number;
}

// The checks every form's table passes, for the dialog and for the About box alike.
template <typename Control>
void CheckTable(std::span<const LayoutRow<Control>> rows, std::size_t controlCount, Control form) {
    // Exactly one row per control.
    std::map<Control, int> seen;
    for (const auto& row : rows) ++seen[row.Id];
    EXPECT_EQ(rows.size(), controlCount);
    for (std::size_t i = 0; i < controlCount; ++i) {
        const auto control = static_cast<Control>(i);
        EXPECT_EQ(seen[control], 1) << ControlName(control);
    }
    ASSERT_EQ(RowOf(form).Kind, ControlKind::Form);
    const LayoutRect client = RowOf(form).Place;
    EXPECT_EQ(client.X, 0);
    EXPECT_EQ(client.Y, 0);

    std::set<int> tabOrders;
    for (const auto& row : rows) {
        const char* name = ControlName(row.Id);
        if (row.Id == form) continue;
        EXPECT_NE(row.Kind, ControlKind::Form) << name;
        // Inside its group (a frame's inside keeps clear of the frame) and inside the form.
        const auto& group = RowOf(row.Group);
        const bool framed = group.Kind == ControlKind::GroupBox || group.Kind == ControlKind::Bevel;
        ASSERT_TRUE(framed || group.Kind == ControlKind::Form) << name << " sits in " << ControlName(row.Group);
        const LayoutRect room = {0, 0, group.Place.Width, group.Place.Height};
        EXPECT_TRUE(Inside(row.Place, room, framed ? FrameInset : 0)) << name << " " << Text(row.Place);
        EXPECT_TRUE(Inside(FormPlace(row.Id), client, 0)) << name << " " << Text(FormPlace(row.Id));
        EXPECT_GT(row.Place.Width, 0) << name;
        EXPECT_GT(row.Place.Height, 0) << name;
        // A group comes before its contents, so that both shells draw the frame beneath them.
        const auto index = [&](Control control) {
            return std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.Id == control; }) - rows.begin();
        };
        EXPECT_LT(index(row.Group), index(row.Id)) << name;
        // Neighbours in one group never cover each other.
        for (const auto& other : rows) {
            if (other.Id == row.Id || other.Id == form || other.Group != row.Group) continue;
            const LayoutRect& a = row.Place;
            const LayoutRect& b = other.Place;
            const bool apart = a.Right() <= b.X || b.Right() <= a.X || a.Bottom() <= b.Y || b.Bottom() <= a.Y;
            EXPECT_TRUE(apart) << name << " covers " << ControlName(other.Id);
        }
        // Focusable controls have a tab order, others none; no two share one.
        if (TakesFocus(row.Kind)) {
            EXPECT_GE(row.TabOrder, 0) << name;
            EXPECT_TRUE(tabOrders.insert(row.TabOrder).second) << name << " repeats tab order " << row.TabOrder;
        } else {
            EXPECT_EQ(row.TabOrder, NoTabStop) << name;
        }
    }
    // The tab orders count up from 0 without a hole.
    if (!tabOrders.empty()) {
        EXPECT_EQ(*tabOrders.begin(), 0);
        EXPECT_EQ(*tabOrders.rbegin(), static_cast<int>(tabOrders.size()) - 1);
    }
}

TEST(DialogLayout, TablesHoldOneRowPerControlInsideItsGroupWithUniqueTabOrders) {
    CheckTable(DialogLayout(), AdjustmentControlCount, AdjustmentControl::Adjustment_Form);
    CheckTable(AboutLayout(), AboutControlCount, AboutControl::About_Form);
}

TEST(DialogLayout, TabbingFinishesAGroupBeforeTheNext) {
    std::map<AdjustmentControl, std::vector<int>> ordersByGroup;
    for (const DialogRow& row : DialogLayout()) {
        if (row.TabOrder != NoTabStop) ordersByGroup[row.Group].push_back(row.TabOrder);
    }
    for (auto& [group, orders] : ordersByGroup) {
        std::sort(orders.begin(), orders.end());
        EXPECT_EQ(orders.back() - orders.front() + 1, static_cast<int>(orders.size())) << ControlName(group);
    }
}

TEST(DialogLayout, PlacesInGroupsAddUpToTheFormsPixels) {
    struct Case {
        AdjustmentControl Control;
        LayoutRect Expected;
    };
    for (const Case& c : {Case{AdjustmentControl::Label_Master, {20, 24, 77, 13}},
                          Case{AdjustmentControl::TrackBar_Gamma, {272, 192, 250, 25}},
                          Case{AdjustmentControl::RadioButton_24, {40, 198, 117, 17}},
                          Case{AdjustmentControl::Button_Cancel, {435, 306, 87, 23}},
                          Case{AdjustmentControl::GroupBox_Products, {8, 250, 525, 50}},
                          Case{AdjustmentControl::ComboBox_Monitors, {344, 220, 130, 21}}}) {
        EXPECT_EQ(FormPlace(c.Control), c.Expected) << ControlName(c.Control);
    }
    // The About box's contents sit in its bevel at (8, 8).
    struct AboutCase {
        AboutControl Control;
        LayoutRect Expected;
    };
    for (const AboutCase& c : {AboutCase{AboutControl::Label_Name, {103, 16, 243, 13}},
                               AboutCase{AboutControl::Label_Bout_3, {105, 88, 241, 13}},
                               AboutCase{AboutControl::Button_Bout_OK, {192, 164, 75, 25}},
                               AboutCase{AboutControl::Image_About, {352, 36, 77, 77}},
                               AboutCase{AboutControl::Image1, {20, 36, 77, 77}}}) {
        EXPECT_EQ(FormPlace(c.Control), c.Expected) << ControlName(c.Control);
    }
}

TEST(DialogLayout, EveryLabelHasRoomForItsDesignSize) {
    for (const DialogRow& row : DialogLayout()) {
        if (!IsLabel(row.Kind)) continue;
        EXPECT_EQ(FittedLabelPlace(row.Id, {row.Place.Width, row.Place.Height}), FormPlace(row.Id))
            << ControlName(row.Id);
    }
    for (const AboutRow& row : AboutLayout()) {
        if (!IsLabel(row.Kind)) continue;
        EXPECT_EQ(FittedLabelPlace(row.Id, {row.Place.Width, row.Place.Height}), FormPlace(row.Id))
            << ControlName(row.Id);
    }
}

TEST(DialogLayout, LabelsTakeTheirTextsSizeWithinTheirRoom) {
    using enum AdjustmentControl;
    struct Case {
        const char* What;
        AdjustmentControl Label;
        TextSize Text;
        LayoutRect Expected;  // in the client area
    };
    const Case cases[] = {
        {"narrower than its row", Label_Master, {38, 13}, {20, 24, 38, 13}},
        {"wider than its row", Label_Gam, {87, 14}, {276, 170, 87, 14}},
        {"stops short of the percentage on its line", Label_Gam, {500, 13}, {276, 170, 112, 13}},
        {"stops inside its group box", Label_Gamma, {500, 13}, {392, 170, 133, 13}},
        {"the products line grows up to the Visit button", Label_Products, {302, 13}, {16, 270, 302, 13}},
        {"but no further", Label_Products, {900, 13}, {16, 270, 322, 13}},
        {"the monitor choice's label stops short of the choice", Label_Monitors, {200, 13}, {276, 224, 64, 13}},
        {"a taller text stops above the track bar", Label_Master, {40, 30}, {20, 24, 40, 17}},
        {"an empty text keeps a line's height", Label_Volume, {0, 0}, {129, 24, 0, 13}},
    };
    for (const Case& c : cases) EXPECT_EQ(FittedLabelPlace(c.Label, c.Text), c.Expected) << c.What;
}

TEST(DialogLayout, CentredLabelsKeepTheirCentreBetweenThePictures) {
    using enum AboutControl;
    struct Case {
        const char* What;
        AboutControl Label;
        TextSize Text;
        LayoutRect Expected;
    };
    const Case cases[] = {
        {"a short line", Label_Bout_2, {101, 13}, {174, 68, 101, 13}},
        {"a long line stops at the pictures", Label_Bout_1, {400, 13}, {103, 48, 245, 13}},
        {"the name line has no picture beside it", Label_Name, {400, 13}, {24, 16, 400, 13}},
        {"nor beyond the bevel", Label_Name, {1000, 13}, {12, 16, 425, 13}},
    };
    for (const Case& c : cases) EXPECT_EQ(FittedLabelPlace(c.Label, c.Text), c.Expected) << c.What;
}

TEST(DialogLayout, MeasuredPixelsScaleBackToNoLessThanWasMeasured) {
    for (const int dpi : {96, 120, 144, 168, 192}) {
        for (int measured = 0; measured <= 600; ++measured) {
            const int design = DesignPixels(measured, dpi);
            // Both shells scale 96-dpi pixels to the display rounding to the nearest pixel.
            const int scaled = (design * dpi + 48) / 96;
            ASSERT_GE(scaled, measured) << measured << " px at " << dpi << " dpi";
            ASSERT_LE(design, measured) << "never more than the display's own pixels";
        }
    }
}

}  // namespace
}  // namespace drellion
