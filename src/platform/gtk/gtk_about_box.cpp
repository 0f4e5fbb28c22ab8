// The About box's window: two framed logos, centred credit lines and an OK button.
#include "platform/gtk/gtk_about_box.h"

#include "dialog/about_box.h"
#include "platform/gtk/gtk_dialog_layout.h"
#include "settings/dialog_layout.h"

namespace drellion {

// Builds a fixed-layout window from the AboutLayout table and hands its input to a presenter. The
// constructor makes the window, lets BuildControls fill it and only then connects the signals,
// because the OK button must already be in widgets_. That table, indexed by AboutControl, is also
// where SetCaption and ShowBox find their widgets. The static callbacks receive the view as user
// data and forward to presenter_, which Connect sets and CloseBox clears.
GtkAboutView::GtkAboutView(GtkWindow* owner, double scale, std::function<void(const std::string&)> report)
    : scale_(scale), report_(std::move(report)) {
    const AboutRow& form = RowOf(AboutControl::About_Form);
    window_ = NewDialogWindow(fixed_, form.Place.Width, form.Place.Height, scale);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_transient_for(window, owner);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
    // Only asks the window manager to leave out the close button; a close request can still
    // arrive, and OnDelete handles it.
    gtk_window_set_deletable(window, FALSE);
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    // Stored under the form's own id, so SetCaption reaches the window the same way as a control.
    widgets_[static_cast<std::size_t>(AboutControl::About_Form)] = window_;
    BuildControls();

    g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(window_, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(widgets_[static_cast<std::size_t>(AboutControl::Button_Bout_OK)], "clicked",
                     G_CALLBACK(OnOkClicked), this);
}

void GtkAboutView::BuildControls() {
    const FixedLayout layout(fixed_, scale_);
    // In the table's order the bevel comes first, beneath everything it surrounds.
    for (const AboutRow& row : AboutLayout()) {
        GtkWidget* widget = nullptr;
        switch (row.Kind) {
            // The form's row is the window itself, which the constructor has already stored.
            case ControlKind::Form: continue;
            case ControlKind::Picture:
                widget = row.Id == AboutControl::Image1
                             ? NewPicturePanel(layout, "ABOUT_LOGO", "JPEG", row.Place.Width, row.Place.Height, report_)
                             : NewPicturePanel(layout, "LOGO_ABOUT", "BITMAP", row.Place.Width, row.Place.Height, report_);
                break;
            case ControlKind::Bevel: widget = NewBevel(); break;
            case ControlKind::Label:
            case ControlKind::CentredLabel: widget = NewLabel(row.Kind == ControlKind::CentredLabel); break;
            case ControlKind::Button: widget = gtk_button_new_with_label(""); break;
            case ControlKind::GroupBox:
            case ControlKind::TrackBar:
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
            case ControlKind::Choice:
            case ControlKind::Number: continue;  // the box has none
        }
        widgets_[static_cast<std::size_t>(row.Id)] = layout.Place(widget, FormPlace(row.Id));
    }
}

GtkAboutView::~GtkAboutView() {
    // Null after CloseBox, so the window is not destroyed a second time.
    if (window_) gtk_widget_destroy(window_);
}

void GtkAboutView::Connect(AboutBox& presenter) {
    presenter_ = &presenter;
}

void GtkAboutView::SetCaption(AboutControl control, const std::string& text) {
    GtkWidget* widget = widgets_[static_cast<std::size_t>(control)];
    if (!widget) return;
    // The text goes in first, because the label's width is measured from the widget afterwards.
    SetWidgetCaption(widget, text.c_str());
    if (IsLabel(RowOf(control).Kind)) {
        // A label takes the width its text needs, about its centre.
        const FixedLayout layout(fixed_, scale_);
        layout.Move(widget, FittedLabelPlace(control, layout.Measure(widget)));
    }
}

void GtkAboutView::ShowBox() {
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
    gtk_widget_grab_focus(widgets_[static_cast<std::size_t>(AboutControl::Button_Bout_OK)]);
}

void GtkAboutView::CloseBox() {
    // Cleared before the window is destroyed, so a signal raised during destruction finds no
    // presenter to call.
    presenter_ = nullptr;
    if (!window_) return;
    GtkWidget* window = window_;
    // Cleared before the destroy call too, so a nested CloseBox returns early and the destructor
    // has nothing left to do.
    window_ = nullptr;
    gtk_widget_destroy(window);
}

// Returning TRUE ends the key's handling before GTK's own window handler runs, so Enter, Space or
// Tab do not act on the focused button by themselves; the presenter alone decides what a key does.
gboolean GtkAboutView::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* view = static_cast<GtkAboutView*>(self);
    if (view->presenter_) view->presenter_->About_FormKeyDown(VirtualKeyOf(event));
    return TRUE;
}

gboolean GtkAboutView::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* view = static_cast<GtkAboutView*>(self);
    // A double click also sends a GDK_2BUTTON_PRESS event; that is passed on, and only plain
    // presses start a move.
    if (event->type != GDK_BUTTON_PRESS || !view->window_) return FALSE;
    // The window manager carries out the drag and needs the pointer's position on the screen, not
    // in the window, together with the time of the press.
    gtk_window_begin_move_drag(GTK_WINDOW(view->window_), static_cast<gint>(event->button),
                               static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
    return TRUE;
}

void GtkAboutView::OnOkClicked(GtkButton*, gpointer self) {
    auto* view = static_cast<GtkAboutView*>(self);
    if (view->presenter_) view->presenter_->Button_Bout_OKClick();
}

gboolean GtkAboutView::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    auto* view = static_cast<GtkAboutView*>(self);
    if (view->presenter_) view->presenter_->About_FormClose();
    // TRUE stops GTK's default answer to a close request, which would destroy the window while
    // window_ still points to it.
    return TRUE;
}

}  // namespace drellion
