// Shared pieces of the Win32 dialog windows: placement in 96-dpi pixels scaled to the monitor,
// fonts, colours, the framed picture panels and dragging a window by its surface.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "settings/dialog_layout.h"

namespace drellion {

// Converts the dialogs' 96-dpi pixels to the pixels of a monitor.
class DialogScale {
public:
    // A scale for a monitor of `dpi` dots per inch.
    explicit DialogScale(UINT dpi) : dpi_(dpi) {}

    // A length in 96-dpi pixels, scaled to the monitor.
    int Px(int pixels) const { return MulDiv(pixels, static_cast<int>(dpi_), 96); }
    // The monitor's dots per inch.
    UINT Dpi() const { return dpi_; }

private:
    UINT dpi_;
};

// The dots per inch of the monitor `window` is on: GetDpiForWindow where the system has it,
// else the screen's text resolution.
UINT WindowDpi(HWND window);

// An 8-point font of typeface `face` for a monitor of `dpi` (height -11 at 96 dpi).
HFONT CreateDialogFont(const wchar_t* face, UINT dpi);

// The extra width and height a window of `style` and `exStyle` adds around its client area.
SIZE FrameSize(DWORD style, DWORD exStyle, UINT dpi);

// The top-left corner that centres a window of `size` on `area`, kept inside `bounds`.
POINT CentreOn(const RECT& area, SIZE size, const RECT& bounds);

// The whole area and the work area (without task bars) of the monitor that holds most of
// `window`, or of the primary monitor.
void MonitorAreas(HWND window, RECT& whole, RECT& work);

// Moves a control to its place in the client area (96-dpi pixels) at `scale` and gives it `font`.
void PlaceControl(HWND control, const LayoutRect& place, const DialogScale& scale, HFONT font);

// The size of a control's text in `font`, in 96-dpi pixels rounded up.
TextSize MeasureText(HWND control, HFONT font, const DialogScale& scale);

// A child control of `className` with `style` (WS_CHILD and WS_VISIBLE are added) and
// command identifier `id`. Throws SaverError when the system refuses it.
HWND CreateControl(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle, int id);

// A panel with a lowered two-pixel bevel showing the embedded picture `name` stretched to
// fill it; `type` is "BITMAP" (a packed DIB) or "JPEG". A mouse button pressed on it drags
// its top-level window. A picture that cannot be read leaves the panel empty.
HWND CreatePicturePanel(HWND parent, const char* name, const char* type, int id,
                        const std::function<void(const std::string&)>& report);

// Moves top-level `window` with the mouse as its caption would, from a button press on it.
void DragWindow(HWND window);

// True for a mouse button going down (left, right or middle) in a client area.
bool IsButtonDown(UINT message);

// The messages every dialog window answers alike: control colours, a mouse button pressed on
// its surface drags it, and a move to a monitor of another DPI lays it out again through
// `relayout` and places it where the system suggests. True when `message` was one of them,
// with its reply in `result`.
bool HandleDialogWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               const std::function<void(UINT dpi)>& relayout, LRESULT& result);

// The view object a dialog window belongs to: taken from the creation data at WM_NCCREATE and
// kept in the window's user data, which WM_NCDESTROY clears (that call still returns it).
template <typename View>
View* DialogViewOf(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* view = static_cast<View*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view));
        return view;
    }
    auto* view = reinterpret_cast<View*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    return view;
}

// Sets the text of a window or control from UTF-8; `literal` doubles every '&' so that
// buttons show it instead of underlining the next letter.
void SetControlText(HWND window, const std::string& text, bool literal);

}  // namespace drellion
