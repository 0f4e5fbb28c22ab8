// The settings dialog as a GTK 3 window, and the settings-dialog mode that runs it.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <functional>
#include <string>

#include "files/saver_paths.h"
#include "platform/platform.h"

namespace drellion {

// The settings dialog's window and controls; events go to the AdjustmentDialog presenter.
class GtkAdjustmentView final : public AdjustmentView {
public:
    // Builds the dialog (hidden) at `scale`; `appTitle` titles its error boxes.
    GtkAdjustmentView(double scale, std::string appTitle, std::function<void(const std::string&)> report);
    ~GtkAdjustmentView() override;
    GtkAdjustmentView(const GtkAdjustmentView&) = delete;
    GtkAdjustmentView& operator=(const GtkAdjustmentView&) = delete;

    void Connect(AdjustmentDialog& presenter) override;
    void SetCaption(AdjustmentControl control, const std::string& text) override;
    void SetValue(SettingId setting, int value) override;
    void SetMonitorChoice(MonitorMode mode) override;
    void SetIdleChoice(bool on, int minutes) override;
    void SetEnabled(AdjustmentControl control, bool enabled) override;
    void SetVisible(AdjustmentControl control, bool visible) override;
    void ShowForm() override;
    void ShowError(const std::string& message) override;
    void OpenWebAddress(const std::string& address) override;
    std::unique_ptr<AboutView> CreateAboutView() override;
    void CloseForm() override;

    // True once the dialog has closed.
    bool IsClosed() const { return closed_; }

private:
    // A control's widget and the setting it shows, handed to GTK signal handlers.
    struct Binding {
        GtkAdjustmentView* View;
        AdjustmentControl Control;
        SettingId Setting;
    };

    // Builds the controls of the layout table on the client area, and their tab order.
    void BuildControls();
    // Sizes a label to its text.
    void FitLabel(AdjustmentControl label);
    // Connects the controls' signals.
    void ConnectSignals();
    // The widget of a control.
    GtkWidget* Widget(AdjustmentControl control) const { return widgets_[static_cast<std::size_t>(control)]; }

    // A track bar moved.
    static void OnValueChanged(GtkRange* range, gpointer binding);
    // A check box or radio button changed state.
    static void OnToggled(GtkToggleButton* button, gpointer binding);
    // One of the five buttons was clicked.
    static void OnClicked(GtkButton* button, gpointer binding);
    // The monitor choice changed: tells the presenter which one is picked.
    static void OnChoiceChanged(GtkComboBox* box, gpointer self);
    // The idle row's check box or minutes changed: tells the presenter both.
    static void OnIdleChanged(GtkWidget* widget, gpointer self);
    // A key on the dialog or any of its controls.
    static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self);
    // A mouse button on the dialog's surface, its picture, a group box or a label drags it.
    static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
    // The close box.
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);

    double scale_;
    std::string appTitle_;
    std::function<void(const std::string&)> report_;  // notes about pictures that cannot be read
    GtkWidget* window_ = nullptr;
    GtkWidget* fixed_ = nullptr;  // the client area
    GtkWidget* noClock_ = nullptr;  // the hidden third radio button: neither format selected
    std::array<GtkWidget*, AdjustmentControlCount> widgets_{};
    std::array<Binding, AdjustmentControlCount> bindings_{};
    AdjustmentDialog* presenter_ = nullptr;
    bool updating_ = false;  // the presenter is setting a control: no change is reported back
    bool closed_ = false;
};

// Runs the settings dialog until it closes; returns the exit code. Notes go to `platform`; the
// idle row's choice goes to `idleStartup`. Throws SaverError when the dialog cannot open.
int RunGtkSettingsDialog(const SaverPaths& paths, const TextValues& texts, SaverPlatform& platform,
                         IdleStartup& idleStartup);

}  // namespace drellion
