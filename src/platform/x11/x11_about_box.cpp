// The About box's window: two framed logos, centred credit lines and an OK button.
#include "platform/x11/x11_about_box.h"

#include "platform/x11/x11_dialog_layout.h"
#include "settings/about_box.h"

namespace drellion {
namespace {

// Client size of the box in 96-dpi pixels.
constexpr int ClientWidth = 449;
constexpr int ClientHeight = 202;

}  // namespace

// Builds the whole box without showing it: ShowBox does that. The captions are empty until
// SetCaption fills them, and the key, OK and delete handlers do nothing for the presenter until
// Connect has set it. Positions and sizes are in 96-dpi pixels, and the layout is given `scale` to
// place them.
GtkAboutView::GtkAboutView(GtkWindow* owner, double scale) {
    using enum AboutControl;
    GtkWidget* fixed = nullptr;
    window_ = NewDialogWindow(fixed, ClientWidth, ClientHeight, scale);
    const FixedLayout layout(fixed, scale);
    GtkWindow* window = GTK_WINDOW(window_);
    gtk_window_set_transient_for(window, owner);
    gtk_window_set_position(window, GTK_WIN_POS_CENTER_ON_PARENT);
    // This only asks the window manager to leave out the close button. A close request can still
    // arrive by other means, so delete-event is handled below.
    gtk_window_set_deletable(window, FALSE);
    gtk_window_set_skip_taskbar_hint(window, TRUE);
    widgets_[static_cast<std::size_t>(About_Form)] = window_;

    // The frame is placed before the labels, logos and button that lie within its area, so they
    // are drawn over it. It leaves 8 pixels at the left, top and right (8 + 433 = 441 of 449) and
    // 5 at the bottom (8 + 189 = 197 of 202).
    GtkWidget* bevel = gtk_frame_new(nullptr);
    gtk_frame_set_shadow_type(GTK_FRAME(bevel), GTK_SHADOW_IN);
    gtk_style_context_add_class(gtk_widget_get_style_context(bevel), "drellion-bevel");
    layout.Place(bevel, 8, 8, 433, 189);

    struct LabelPlace {
        AboutControl Control;
        int X, Y, Width;
    };
    // The rows differ by a pixel or so in X and width. Label_Name runs from 103 to 346, so its
    // middle, 224.5, is half of ClientWidth.
    for (const LabelPlace& place : {LabelPlace{Label_Name, 103, 16, 243}, LabelPlace{Label_Bout_1, 104, 48, 243},
                                    LabelPlace{Label_Bout_2, 103, 68, 243}, LabelPlace{Label_Bout_3, 105, 88, 241},
                                    LabelPlace{Label_Bout_4, 103, 124, 242}}) {
        widgets_[static_cast<std::size_t>(place.Control)] = layout.Place(NewLabel(true), place.X, place.Y, place.Width, 13);
    }
    GtkWidget* ok = layout.Place(gtk_button_new_with_label(""), 192, 164, 75, 25);
    widgets_[static_cast<std::size_t>(Button_Bout_OK)] = ok;
    // The two logos mirror each other: this one ends at 352 + 77 = 429, 20 pixels from the right
    // edge, and Image1 starts 20 pixels from the left.
    widgets_[static_cast<std::size_t>(Image_About)] =
        layout.Place(NewPicturePanel(layout, "LOGO_ABOUT", "BITMAP", 77, 77), 352, 36, 77, 77);
    widgets_[static_cast<std::size_t>(Image1)] =
        layout.Place(NewPicturePanel(layout, "ABOUT_LOGO", "JPEG", 77, 77), 20, 36, 77, 77);

    // Each handler gets `this` as plain data, so the view must stay at its address while the
    // window lives.
    g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(window_, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
    g_signal_connect(ok, "clicked", G_CALLBACK(OnOkClicked), this);
}

// CloseBox leaves window_ null, so a box already closed is not destroyed a second time.
GtkAboutView::~GtkAboutView() {
    if (window_) gtk_widget_destroy(window_);
}

void GtkAboutView::Connect(AboutBox& presenter) {
    presenter_ = &presenter;
}

// A control with no widget in the table is passed over silently.
void GtkAboutView::SetCaption(AboutControl control, const std::string& text) {
    if (GtkWidget* widget = widgets_[static_cast<std::size_t>(control)]) SetWidgetCaption(widget, text.c_str());
}

void GtkAboutView::ShowBox() {
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
    gtk_widget_grab_focus(widgets_[static_cast<std::size_t>(AboutControl::Button_Bout_OK)]);
}

// Both members are cleared before the window is destroyed, so a handler that runs during the
// destruction finds no presenter and no window. A second call returns early.
void GtkAboutView::CloseBox() {
    presenter_ = nullptr;
    if (!window_) return;
    GtkWidget* window = window_;
    window_ = nullptr;
    gtk_widget_destroy(window);
}

// TRUE keeps GTK's own key handling out: Enter, Space and Tab do not reach the button or move the
// focus, and the presenter alone decides what a key does.
gboolean GtkAboutView::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* view = static_cast<GtkAboutView*>(self);
    if (view->presenter_) view->presenter_->About_FormKeyDown(VirtualKeyOf(event));
    return TRUE;
}

gboolean GtkAboutView::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* view = static_cast<GtkAboutView*>(self);
    // A double click also sends GDK_2BUTTON_PRESS, which must not start a second move. Whichever
    // mouse button is pressed, the window manager then drags the box from the pointer's root
    // position.
    if (event->type != GDK_BUTTON_PRESS || !view->window_) return FALSE;
    gtk_window_begin_move_drag(GTK_WINDOW(view->window_), static_cast<gint>(event->button),
                               static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
    return TRUE;
}

void GtkAboutView::OnOkClicked(GtkButton*, gpointer self) {
    auto* view = static_cast<GtkAboutView*>(self);
    if (view->presenter_) view->presenter_->Button_Bout_OKClick();
}

// TRUE stops GTK from destroying the window itself, which would leave window_ dangling; the
// presenter is told of the close instead.
gboolean GtkAboutView::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    auto* view = static_cast<GtkAboutView*>(self);
    if (view->presenter_) view->presenter_->About_FormClose();
    return TRUE;
}

}  // namespace drellion
