// The settings dialog's window: group boxes, track bars, check boxes, radio buttons, buttons
// and the picture, placed in 96-dpi pixels scaled to the display; and the settings-dialog mode,
// in which GTK 3 runs the dialog until it closes.
#include "platform/gtk/gtk_settings_dialog.h"

#include <glib-unix.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <utility>
#include <vector>

#include "dialog/adjustment_dialog.h"
#include "platform/gtk/gtk_about_box.h"
#include "platform/gtk/gtk_dialog_layout.h"
#include "settings/dialog_layout.h"
#include "settings/idle_choice.h"

namespace drellion {
namespace {

// A horizontal track bar of `low` to `high` with a tick every `step` and at both ends.
GtkWidget* NewTrackBar(int low, int high, int step) {
    GtkWidget* scale = gtk_scale_new_with_range(GTK_ORIENTATION_HORIZONTAL, low, high, 1);
    gtk_scale_set_draw_value(GTK_SCALE(scale), FALSE);
    gtk_range_set_round_digits(GTK_RANGE(scale), 0);
    gtk_range_set_increments(GTK_RANGE(scale), 1, step);
    for (int tick = low; tick < high; tick += step) gtk_scale_add_mark(GTK_SCALE(scale), tick, GTK_POS_BOTTOM, nullptr);
    gtk_scale_add_mark(GTK_SCALE(scale), high, GTK_POS_BOTTOM, nullptr);
    return scale;
}

// SIGTERM, SIGINT and SIGHUP close the dialog the normal way (without saving).
gboolean OnTerminate(gpointer presenter) {
    static_cast<AdjustmentDialog*>(presenter)->Adjustment_FormClose();
    return G_SOURCE_CONTINUE;
}

// A group box: a frame whose caption sits on its top edge.
GtkWidget* NewGroupBox() {
    GtkWidget* frame = gtk_frame_new(nullptr);
    gtk_frame_set_label_align(GTK_FRAME(frame), 0.02F, 0.5F);
    return frame;
}

}  // namespace

GtkAdjustmentView::GtkAdjustmentView(double scale, std::string appTitle,
                                     std::function<void(const std::string&)> report)
    : scale_(scale), appTitle_(std::move(appTitle)), report_(std::move(report)) {
    const DialogRow& form = RowOf(AdjustmentControl::Adjustment_Form);
    window_ = NewDialogWindow(fixed_, form.Place.Width, form.Place.Height, scale);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    widgets_[static_cast<std::size_t>(AdjustmentControl::Adjustment_Form)] = window_;
    BuildControls();
    ConnectSignals();
}

GtkAdjustmentView::~GtkAdjustmentView() {
    presenter_ = nullptr;
    if (noClock_) g_object_unref(noClock_);
    if (window_) gtk_widget_destroy(window_);
}

void GtkAdjustmentView::BuildControls() {
    const FixedLayout layout(fixed_, scale_);
    GtkRadioButton* firstRadio = nullptr;
    // In the table's order each group box comes before its contents, which draw over it.
    for (const DialogRow& row : DialogLayout()) {
        GtkWidget* widget = nullptr;
        switch (row.Kind) {
            case ControlKind::Form: continue;
            case ControlKind::Picture:
                widget = NewPicturePanel(layout, "LOGO_ADJ", "BITMAP", row.Place.Width, row.Place.Height, report_);
                break;
            case ControlKind::GroupBox: widget = NewGroupBox(); break;
            case ControlKind::Bevel: widget = NewBevel(); break;
            case ControlKind::Label:
            case ControlKind::CentredLabel: widget = NewLabel(row.Kind == ControlKind::CentredLabel); break;
            case ControlKind::TrackBar: {
                const SettingDefinition& setting = DefinitionOf(*SettingShownBy(row.Id));
                widget = NewTrackBar(setting.Min, setting.Max, TrackBarTickStep);
                break;
            }
            case ControlKind::CheckBox: widget = gtk_check_button_new_with_label(""); break;
            case ControlKind::RadioButton:
                // The radio buttons form one group, with a hidden third one that selects neither.
                widget = gtk_radio_button_new_with_label_from_widget(firstRadio, "");
                if (!firstRadio) {
                    firstRadio = GTK_RADIO_BUTTON(widget);
                    noClock_ = gtk_radio_button_new_from_widget(firstRadio);
                    g_object_ref_sink(noClock_);
                }
                break;
            case ControlKind::Button: widget = gtk_button_new_with_label(""); break;
            case ControlKind::Choice:
                widget = gtk_combo_box_text_new();
                for (const MonitorMode mode : MonitorChoices) {
                    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(widget), MonitorChoiceText(mode));
                }
                break;
            case ControlKind::Number:
                widget = gtk_spin_button_new_with_range(MinIdleDialogMinutes, MaxIdleDialogMinutes, 1);
                gtk_entry_set_width_chars(GTK_ENTRY(widget), 4);
                gtk_spin_button_set_numeric(GTK_SPIN_BUTTON(widget), TRUE);
                break;
        }
        widgets_[static_cast<std::size_t>(row.Id)] = layout.Place(widget, FormPlace(row.Id));
    }

    // The focus moves through the controls in their tab order.
    std::vector<const DialogRow*> focusable;
    for (const DialogRow& row : DialogLayout()) {
        if (row.TabOrder != NoTabStop) focusable.push_back(&row);
    }
    std::sort(focusable.begin(), focusable.end(),
              [](const DialogRow* a, const DialogRow* b) { return a->TabOrder < b->TabOrder; });
    GList* chain = nullptr;
    for (const DialogRow* row : focusable) chain = g_list_append(chain, Widget(row->Id));
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(fixed_), chain);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(chain);
}

void GtkAdjustmentView::FitLabel(AdjustmentControl label) {
    const FixedLayout layout(fixed_, scale_);
    GtkWidget* widget = Widget(label);
    layout.Move(widget, FittedLabelPlace(label, layout.Measure(widget)));
}

void GtkAdjustmentView::ConnectSignals() {
    for (std::size_t i = 0; i < AdjustmentControlCount; ++i) {
        bindings_[i] = {this, static_cast<AdjustmentControl>(i), SettingId::Volume};
    }
    for (const SettingDefinition& setting : SettingsTable()) {
        Binding& binding = bindings_[static_cast<std::size_t>(ControlOf(setting.Id))];
        binding.Setting = setting.Id;
        GtkWidget* widget = Widget(binding.Control);
        if (setting.Kind == SettingKind::Position) {
            g_signal_connect(widget, "value-changed", G_CALLBACK(OnValueChanged), &binding);
        } else {
            g_signal_connect(widget, "toggled", G_CALLBACK(OnToggled), &binding);
        }
    }
    using enum AdjustmentControl;
    for (const AdjustmentControl button : {Button_Restore, Button_Visit, Button_About, Button_OK, Button_Cancel}) {
        g_signal_connect(Widget(button), "clicked", G_CALLBACK(OnClicked), &bindings_[static_cast<std::size_t>(button)]);
    }
    g_signal_connect(Widget(ComboBox_Monitors), "changed", G_CALLBACK(OnChoiceChanged), this);
    g_signal_connect(Widget(CheckBox_Idle), "toggled", G_CALLBACK(OnIdleChanged), this);
    g_signal_connect(Widget(SpinEdit_Idle), "value-changed", G_CALLBACK(OnIdleChanged), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKeyPress), this);
    g_signal_connect(window_, "button-press-event", G_CALLBACK(OnButtonPress), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
}

void GtkAdjustmentView::Connect(AdjustmentDialog& presenter) {
    presenter_ = &presenter;
}

void GtkAdjustmentView::SetCaption(AdjustmentControl control, const std::string& text) {
    GtkWidget* widget = Widget(control);
    if (!widget) return;
    SetWidgetCaption(widget, text.c_str());
    if (IsLabel(RowOf(control).Kind)) FitLabel(control);
}

void GtkAdjustmentView::SetValue(SettingId setting, int value) {
    GtkWidget* widget = Widget(ControlOf(setting));
    updating_ = true;
    if (GTK_IS_RANGE(widget)) {
        gtk_range_set_value(GTK_RANGE(widget), value);
    } else if (GTK_IS_RADIO_BUTTON(widget) && value == 0) {
        // A radio button is cleared by selecting the hidden one, so that neither shows.
        if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(widget))) {
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(noClock_), TRUE);
        }
    } else {
        gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), value != 0);
    }
    updating_ = false;
}

void GtkAdjustmentView::SetMonitorChoice(MonitorMode mode) {
    GtkWidget* widget = Widget(AdjustmentControl::ComboBox_Monitors);
    if (!widget) return;
    const auto* at = std::find(std::begin(MonitorChoices), std::end(MonitorChoices), mode);
    updating_ = true;
    gtk_combo_box_set_active(GTK_COMBO_BOX(widget), static_cast<gint>(at - std::begin(MonitorChoices)));
    updating_ = false;
}

void GtkAdjustmentView::SetIdleChoice(bool on, int minutes) {
    updating_ = true;
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(Widget(AdjustmentControl::CheckBox_Idle)), on);
    gtk_spin_button_set_value(GTK_SPIN_BUTTON(Widget(AdjustmentControl::SpinEdit_Idle)), minutes);
    updating_ = false;
}

void GtkAdjustmentView::SetEnabled(AdjustmentControl control, bool enabled) {
    if (GtkWidget* widget = Widget(control)) gtk_widget_set_sensitive(widget, enabled);
}

void GtkAdjustmentView::SetVisible(AdjustmentControl control, bool visible) {
    GtkWidget* widget = Widget(control);
    if (!widget) return;
    // Showing the window shows every widget but those that opt out.
    gtk_widget_set_no_show_all(widget, visible ? FALSE : TRUE);
    gtk_widget_set_visible(widget, visible);
}

void GtkAdjustmentView::ShowForm() {
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
    gtk_widget_grab_focus(Widget(AdjustmentControl::Button_OK));
}

void GtkAdjustmentView::ShowError(const std::string& message) {
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(window_),
                                            static_cast<GtkDialogFlags>(GTK_DIALOG_MODAL | GTK_DIALOG_DESTROY_WITH_PARENT),
                                            GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", message.c_str());
    gtk_window_set_title(GTK_WINDOW(box), appTitle_.c_str());
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

void GtkAdjustmentView::OpenWebAddress(const std::string& address) {
    GdkAppLaunchContext* context = gdk_display_get_app_launch_context(gtk_widget_get_display(window_));
    GError* error = nullptr;
    // GIO hands the address to the desktop's handler for its scheme as one argument; no shell.
    g_app_info_launch_default_for_uri(address.c_str(), G_APP_LAUNCH_CONTEXT(context), &error);
    if (error) g_error_free(error);
    g_object_unref(context);
}

std::unique_ptr<AboutView> GtkAdjustmentView::CreateAboutView() {
    return std::make_unique<GtkAboutView>(GTK_WINDOW(window_), scale_, report_);
}

void GtkAdjustmentView::CloseForm() {
    if (closed_) return;
    closed_ = true;
    presenter_ = nullptr;
    gtk_widget_hide(window_);
    gtk_main_quit();
}

void GtkAdjustmentView::OnValueChanged(GtkRange* range, gpointer data) {
    auto* binding = static_cast<Binding*>(data);
    GtkAdjustmentView* view = binding->View;
    if (view->updating_ || !view->presenter_) return;
    view->presenter_->ControlChanged(binding->Setting, static_cast<int>(std::lround(gtk_range_get_value(range))));
}

void GtkAdjustmentView::OnToggled(GtkToggleButton* button, gpointer data) {
    auto* binding = static_cast<Binding*>(data);
    GtkAdjustmentView* view = binding->View;
    if (view->updating_ || !view->presenter_) return;
    view->presenter_->ControlChanged(binding->Setting, gtk_toggle_button_get_active(button) ? 1 : 0);
}

void GtkAdjustmentView::OnChoiceChanged(GtkComboBox* box, gpointer self) {
    auto* view = static_cast<GtkAdjustmentView*>(self);
    const gint active = gtk_combo_box_get_active(box);
    if (view->updating_ || !view->presenter_ || active < 0 || active >= static_cast<gint>(std::size(MonitorChoices))) return;
    view->presenter_->MonitorChoiceChanged(MonitorChoices[active]);
}

void GtkAdjustmentView::OnIdleChanged(GtkWidget*, gpointer self) {
    auto* view = static_cast<GtkAdjustmentView*>(self);
    if (view->updating_ || !view->presenter_) return;
    const bool on = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(view->Widget(AdjustmentControl::CheckBox_Idle)));
    const int minutes = gtk_spin_button_get_value_as_int(GTK_SPIN_BUTTON(view->Widget(AdjustmentControl::SpinEdit_Idle)));
    view->presenter_->IdleChoiceChanged(on, minutes);
}

void GtkAdjustmentView::OnClicked(GtkButton*, gpointer data) {
    auto* binding = static_cast<Binding*>(data);
    AdjustmentDialog* presenter = binding->View->presenter_;
    if (!presenter) return;
    switch (binding->Control) {
        case AdjustmentControl::Button_Restore: presenter->Button_RestoreClick(); break;
        case AdjustmentControl::Button_Visit: presenter->Button_VisitClick(); break;
        case AdjustmentControl::Button_About: presenter->Button_AboutClick(); break;
        case AdjustmentControl::Button_OK: presenter->Button_OKClick(); break;
        case AdjustmentControl::Button_Cancel: presenter->Button_CancelClick(); break;
        default: break;
    }
}

gboolean GtkAdjustmentView::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
    auto* view = static_cast<GtkAdjustmentView*>(self);
    const int key = VirtualKeyOf(event);
    if (!view->presenter_ || key != AdjustmentDialog::EscapeKey) return FALSE;
    view->presenter_->Adjustment_FormKeyDown(key);
    return TRUE;
}

gboolean GtkAdjustmentView::OnButtonPress(GtkWidget*, GdkEventButton* event, gpointer self) {
    auto* view = static_cast<GtkAdjustmentView*>(self);
    if (event->type != GDK_BUTTON_PRESS || view->closed_) return FALSE;
    // Presses reach the window itself only from surfaces without input of their own: the
    // background, the picture, the group boxes and the labels. Controls keep theirs.
    gtk_window_begin_move_drag(GTK_WINDOW(view->window_), static_cast<gint>(event->button),
                               static_cast<gint>(event->x_root), static_cast<gint>(event->y_root), event->time);
    return TRUE;
}

gboolean GtkAdjustmentView::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
    auto* view = static_cast<GtkAdjustmentView*>(self);
    if (view->presenter_) view->presenter_->Adjustment_FormClose();
    return TRUE;
}

int RunGtkSettingsDialog(const SaverPaths& paths, const TextValues& texts, SaverPlatform& platform,
                         IdleStartup& idleStartup) {
    const DialogFiles files{paths.UserSettingsPath, paths.SettingsTxtPath, paths.TextTxtPath};
    g_set_prgname("drellion");
    if (!gtk_init_check(nullptr, nullptr)) throw SaverError(MessageId::DialogNeedsDisplay);
    g_set_application_name(texts.SaverName.c_str());

    const double scale = DialogScale();
    InstallDialogStyle(scale);
    GtkAdjustmentView view(scale, texts.SaverName, [&platform](const std::string& note) { platform.ReportQuietly(note); });
    AdjustmentDialog dialog(view, files, texts.SaverName, texts.WebSiteUrl, &idleStartup);
    guint signalSources[3] = {};
    const int signals[3] = {SIGTERM, SIGINT, SIGHUP};
    for (int i = 0; i < 3; ++i) signalSources[i] = g_unix_signal_add(signals[i], OnTerminate, &dialog);

    dialog.Adjustment_FormCreate();
    dialog.Adjustment_FormShow();
    if (!view.IsClosed()) gtk_main();

    for (const guint source : signalSources) g_source_remove(source);
    return 0;
}

}  // namespace drellion
