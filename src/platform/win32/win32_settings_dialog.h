// The settings dialog as a Win32 window of common controls, and the settings-dialog mode that
// runs it.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>

#include "files/saver_paths.h"
#include "platform/platform.h"

namespace drellion {

// The settings dialog's window and controls; events go to the AdjustmentDialog presenter.
class Win32AdjustmentView final : public AdjustmentView {
public:
    // Builds the dialog (hidden), sized for its monitor and centred on it; `appTitle` titles
    // its error boxes; notes about pictures go to `report`. Throws SaverError when the window
    // cannot be made.
    Win32AdjustmentView(std::string appTitle, std::function<void(const std::string&)> report);
    ~Win32AdjustmentView() override;
    Win32AdjustmentView(const Win32AdjustmentView&) = delete;
    Win32AdjustmentView& operator=(const Win32AdjustmentView&) = delete;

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

    // Gives the dialog's keyboard navigation (Tab, arrows, Enter) a message of its thread;
    // true when it took the message, which then needs no dispatch. Escape and every message
    // of other windows are left to their window procedures.
    bool TakeNavigationKey(MSG& message);
    // True once the dialog has closed.
    bool IsClosed() const { return closed_; }

private:
    // Creates the controls of the layout table, those with a tab stop in their tab order.
    void BuildControls();
    // Places the controls, sets the fonts and sizes the window for the monitor's `dpi`.
    void Layout(UINT dpi);
    // Sizes a label to its text in the dialog's font.
    void FitLabel(AdjustmentControl label);
    // The window of a control.
    HWND Control(AdjustmentControl control) const { return controls_[static_cast<std::size_t>(control)]; }
    // The control with command identifier `id`, or Adjustment_Form for none.
    static AdjustmentControl ControlOfId(int id);
    // A check box, radio button or push button was clicked.
    void OnClicked(AdjustmentControl control);
    // A track bar moved.
    void OnTrackBar(HWND trackBar);
    // The monitor choice changed: tells the presenter which one is picked.
    void OnMonitorChoice();
    // The dialog's own messages.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The window procedure of the dialog.
    static LRESULT CALLBACK FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The subclass procedure of the wired controls: drag surfaces and Escape.
    static LRESULT CALLBACK ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR role,
                                        DWORD_PTR self);

    std::string appTitle_;
    std::function<void(const std::string&)> report_;  // notes about pictures that cannot be read
    HWND window_ = nullptr;
    std::array<HWND, AdjustmentControlCount> controls_{};
    HFONT font_ = nullptr;
    UINT dpi_ = 96;
    AdjustmentDialog* presenter_ = nullptr;
    bool closed_ = false;
};

// Runs the settings dialog (with its About box) until it closes; returns the exit code.
// Notes go to `platform`. Throws SaverError when the dialog cannot open.
int RunWin32SettingsDialog(const SaverPaths& paths, const TextValues& texts, SaverPlatform& platform);

}  // namespace drellion
