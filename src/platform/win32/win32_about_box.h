// The About box as a Win32 window.
#pragma once

#include <windows.h>

#include <array>
#include <functional>
#include <string>

#include "platform/platform.h"

namespace drellion {

// The About box's window, modeless and owned by the settings dialog's window.
class Win32AboutView final : public AboutView {
public:
    // Builds the box (hidden) for `owner`, laid out for a monitor of `dpi`. Throws
    // SaverError when the window cannot be made; notes about pictures go to `report`.
    Win32AboutView(HWND owner, UINT dpi, std::function<void(const std::string&)> report);
    ~Win32AboutView() override;
    Win32AboutView(const Win32AboutView&) = delete;
    Win32AboutView& operator=(const Win32AboutView&) = delete;

    void Connect(AboutBox& presenter) override;
    void SetCaption(AboutControl control, const std::string& text) override;
    void ShowBox() override;
    void CloseBox() override;

private:
    // Creates the controls of the layout table: the frame, the labels, the pictures and the OK button.
    void BuildControls();
    // Places the controls, sets the fonts and sizes the window for the monitor's `dpi`.
    void Layout(UINT dpi);
    // Sizes a label to its text in the labels' font.
    void FitLabel(AboutControl label);
    // The window of a control.
    HWND Control(AboutControl control) const { return controls_[static_cast<std::size_t>(control)]; }
    // The box's own messages.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The window procedure of the box.
    static LRESULT CALLBACK BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The subclass procedure of the OK button: any key closes the box.
    static LRESULT CALLBACK ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                       DWORD_PTR self);

    HWND owner_;
    std::function<void(const std::string&)> report_;  // notes about pictures that cannot be read
    HWND window_ = nullptr;
    UINT dpi_ = 96;
    std::array<HWND, AboutControlCount> controls_{};
    HFONT labelFont_ = nullptr;
    HFONT buttonFont_ = nullptr;
    AboutBox* presenter_ = nullptr;
};

}  // namespace drellion
