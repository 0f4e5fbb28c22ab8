// The look and placement shared by the Win32 settings dialog and About box.
#include "platform/win32/win32_dialog_layout.h"
#undef FindResource  // the core's FindResource(name, type), not the Win32 macro

#include <algorithm>
#include <cstdint>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "images/dib_decode.h"
#include "images/jpeg_decode.h"
#include "resources/find_resource.h"
#include "platform/win32/win32_text.h"

namespace drellion {
namespace {

// Window class of the framed picture panels.
constexpr const wchar_t* PictureClassName = L"Drellion_Picture_Panel";
// The system command that moves a window with the mouse as its caption does (SC_MOVE | HTCAPTION).
constexpr WPARAM MoveByCaption = 0xF012;

// GetDpiForWindow, present from Windows 10 1607 on.
using GetDpiForWindowProc = UINT(WINAPI*)(HWND);
// AdjustWindowRectExForDpi, present from Windows 10 1607 on.
using AdjustWindowRectExForDpiProc = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);

// The address of a user32 function the running system may lack, or null.
template <typename Proc>
Proc User32Proc(const char* name) {
    // user32 is already loaded in a process with windows, so its handle is looked up without
    // taking a reference, and nothing has to be freed.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    return user32 ? reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

// The picture as a top-down 24-bit DIB section, or null.
HBITMAP BitmapOf(const RgbPicture& picture) {
    if (picture.Width <= 0 || picture.Height <= 0) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture.Width;
    // Negative for a top-down bitmap, so that y counts from the top both here and in the picture.
    info.bmiHeader.biHeight = -picture.Height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) return bitmap;
    // Each row is padded to a multiple of four bytes. A width of 50 gives 150 + 3 = 153, which
    // rounds down to a stride of 152.
    const std::size_t stride = (static_cast<std::size_t>(picture.Width) * 3 + 3) & ~std::size_t{3};
    for (int y = 0; y < picture.Height; ++y) {
        // The source is walked three bytes at a time from the row's first pixel, so the pixels of
        // one row must lie side by side. The target starts again from the stride on each row,
        // which skips the padding.
        const std::uint8_t* from = picture.At(0, y);
        std::uint8_t* to = static_cast<std::uint8_t*>(bits) + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < picture.Width; ++x, from += 3, to += 3) {
            // Red and blue change places, because the DIB stores blue first.
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    GdiFlush();
    return bitmap;
}

// The embedded picture `name` as a DIB section, or null told to `report`.
HBITMAP LoadPicture(const char* name, const char* type, const std::function<void(const std::string&)>& report) {
    try {
        const auto bytes = FindResource(name, type);
        // The resource type chooses the decoder: "JPEG" goes to the JPEG one, anything else is
        // read as a DIB. A SaverError from the search or from either decoder ends in the note
        // below, and the panel then goes without a picture.
        return BitmapOf(std::string_view(type) == "JPEG" ? DecodeJpeg(bytes) : DecodeDib(bytes));
    } catch (const SaverError& error) {
        if (report) report(MessageText(MessageId::PictureUnreadable, {name, error.what()}));
        return nullptr;
    }
}

// Paints the panel's picture stretched over its client area.
void PaintPicture(HWND panel) {
    PAINTSTRUCT paint;
    // BeginPaint marks the area as painted. Without it Windows would go on sending WM_PAINT.
    HDC dc = BeginPaint(panel, &paint);
    RECT client;
    GetClientRect(panel, &client);
    // The panel keeps its bitmap in the window's user data, put there by CreatePicturePanel. It is
    // null when the picture could not be loaded, and the panel is then filled with the dialog's
    // colour.
    auto* bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(panel, GWLP_USERDATA));
    BITMAP size{};
    if (bitmap && GetObjectW(bitmap, sizeof(size), &size)) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, bitmap);
        SetStretchBltMode(dc, HALFTONE);
        SetBrushOrgEx(dc, 0, 0, nullptr);
        StretchBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    } else {
        FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    }
    EndPaint(panel, &paint);
}

// The window procedure of the picture panels.
LRESULT CALLBACK PictureProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: PaintPicture(panel); return 0;
        // Reports the background as erased. PaintPicture covers the whole client area, so erasing
        // first would only add flicker.
        case WM_ERASEBKGND: return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        // The panel is a child window, so the drag is handed to the top-level window around it.
        case WM_MBUTTONDOWN: DragWindow(GetAncestor(panel, GA_ROOT)); return 0;
        case WM_NCDESTROY:
            // The panel owns its bitmap and deletes it with its last message. The user data is
            // cleared first so that no stale handle stays behind.
            if (auto* bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(panel, GWLP_USERDATA))) {
                SetWindowLongPtrW(panel, GWLP_USERDATA, 0);
                DeleteObject(bitmap);
            }
            break;
        default: break;
    }
    return DefWindowProcW(panel, message, wParam, lParam);
}

// Registers the picture panels' window class once.
void RegisterPictureClass() {
    // Registration is tried once, and its outcome is kept for later calls, a failure included.
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        // The picture is stretched to the client area, so a change of size must repaint all of it
        // and not just the newly uncovered strip.
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = PictureProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        windowClass.lpszClassName = PictureClassName;
        return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) throw SaverError(MessageId::PictureClassNotRegistered);
}

}  // namespace

UINT WindowDpi(HWND window) {
    // Looked up once and kept, null included. Without the function, or without a window, the
    // screen's own DPI is used, and 96 if that cannot be read either.
    static const auto getDpiForWindow = User32Proc<GetDpiForWindowProc>("GetDpiForWindow");
    if (getDpiForWindow && window) {
        if (const UINT dpi = getDpiForWindow(window); dpi > 0) return dpi;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : 96;
}

HFONT CreateDialogFont(const wchar_t* face, UINT dpi) {
    // A negative height asks for the height of the characters without the internal leading, which
    // is how point sizes are counted. Eight points at 96 DPI are 8 × 96 / 72 = 10.67, rounded by
    // MulDiv to 11; at 144 DPI they are 16. The caller deletes the font.
    return CreateFontW(-MulDiv(8, static_cast<int>(dpi), 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       DEFAULT_PITCH | FF_SWISS, face);
}

SIZE FrameSize(DWORD style, DWORD exStyle, UINT dpi) {
    static const auto adjustForDpi = User32Proc<AdjustWindowRectExForDpiProc>("AdjustWindowRectExForDpi");
    // A client area of 100 by 100 is grown to its outer size, and what was added is the frame. The
    // 100 itself cancels out.
    RECT rect{0, 0, 100, 100};
    if (!adjustForDpi || !adjustForDpi(&rect, style, FALSE, exStyle, dpi)) {
        // Starts from a fresh rectangle in case the failed call changed it. The fallback does not
        // take `dpi` into account.
        rect = RECT{0, 0, 100, 100};
        AdjustWindowRectEx(&rect, style, FALSE, exStyle);
    }
    return SIZE{rect.right - rect.left - 100, rect.bottom - rect.top - 100};
}

POINT CentreOn(const RECT& area, SIZE size, const RECT& bounds) {
    // For an area from 100 to 500 and a width of 200, x is 100 + (400 - 200) / 2 = 200.
    LONG x = area.left + (area.right - area.left - size.cx) / 2;
    LONG y = area.top + (area.bottom - area.top - size.cy) / 2;
    // The far edge is limited first and the near edge last, so the near edge wins when the window
    // is larger than the bounds. With bounds from 0 to 1920 and a width of 2000, the inner step
    // gives -80 and the outer one 0, which keeps the top-left corner in view.
    x = std::max(bounds.left, std::min(x, bounds.right - size.cx));
    y = std::max(bounds.top, std::min(y, bounds.bottom - size.cy));
    return POINT{x, y};
}

void MonitorAreas(HWND window, RECT& whole, RECT& work) {
    MONITORINFO info{};
    // GetMonitorInfoW fails unless the structure's size is filled in.
    info.cbSize = sizeof(info);
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &info)) {
        whole = info.rcMonitor;
        work = info.rcWork;
    } else {
        // Without monitor information the primary screen stands for both areas, so both outputs
        // are set either way.
        whole = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        work = whole;
    }
}

void PlaceControl(HWND control, const LayoutRect& place, const DialogScale& scale, HFONT font) {
    if (!control) return;
    MoveWindow(control, scale.Px(place.X), scale.Px(place.Y), scale.Px(place.Width), scale.Px(place.Height), TRUE);
    // The control uses the font without owning it. The caller must keep it alive until the control
    // gets another font or is destroyed.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

TextSize MeasureText(HWND control, HFONT font, const DialogScale& scale) {
    // One character more than the reported length, for the terminating null. That length may be
    // larger than the text, so the string is then cut to the count really copied, which leaves the
    // null out.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    HDC dc = GetDC(control);
    if (!dc) return {};
    // A device context does not start with the control's font, so without this the text would be
    // measured in another one.
    HGDIOBJ previous = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    // The measure is in pixels of the current DPI and is turned back into the layout's design
    // pixels. PlaceControl scales it up again.
    const int dpi = static_cast<int>(scale.Dpi());
    // An empty text still takes a line's height.
    return {DesignPixels(size.cx, dpi), DesignPixels(std::max<int>(size.cy, metrics.tmHeight), dpi)};
}

HWND CreateControl(HWND parent, const wchar_t* className, DWORD style, DWORD exStyle, int id) {
    // Created with no size, since PlaceControl sets place and font later. For a child window the
    // menu parameter carries the control's identifier.
    HWND control = CreateWindowExW(exStyle, className, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr),
                                   nullptr);
    if (!control) throw SaverError(MessageId::DialogControlNotMade);
    return control;
}

HWND CreatePicturePanel(HWND parent, const char* name, const char* type, int id,
                        const std::function<void(const std::string&)>& report) {
    RegisterPictureClass();
    HWND panel = CreateControl(parent, PictureClassName, 0, WS_EX_CLIENTEDGE, id);
    // From here on the panel owns the bitmap, and PictureProc deletes it. A failed load leaves the
    // user data at zero and the panel is still returned, so the layout keeps its place.
    if (HBITMAP bitmap = LoadPicture(name, type, report)) SetWindowLongPtrW(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(bitmap));
    return panel;
}

void DragWindow(HWND window) {
    // The button press may have captured the mouse, and the move needs it free. SendMessageW comes
    // back only when the drag is over.
    ReleaseCapture();
    SendMessageW(window, WM_SYSCOMMAND, MoveByCaption, 0);
}

bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

bool HandleDialogWindowMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                               const std::function<void(UINT dpi)>& relayout, LRESULT& result) {
    // Zero is the answer for each handled message that sets nothing else. When false is returned,
    // the caller must handle the message itself.
    result = 0;
    switch (message) {
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // Statics and buttons painted in the button-face colour.
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            // The brush returned here paints the control's background. It belongs to the system
            // and must not be deleted.
            result = reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
            return true;
        }
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: DragWindow(window); return true;
        case WM_DPICHANGED: {
            const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
            // The low word of wParam is the new DPI. The relayout runs first and sizes the window;
            // after that only the corner of the suggested rectangle is used, so its size does not
            // override the layout's.
            relayout(LOWORD(wParam));
            SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            return true;
        }
        default: return false;
    }
}

void SetControlText(HWND window, const std::string& text, bool literal) {
    std::wstring wide = WideFromUtf8(text);
    if (literal) {
        // Each ampersand is doubled so that it is shown and not read as a shortcut mark. "A&B" has
        // one at 1 and becomes "A&&B"; the search goes on from 3, past the pair. Going on from 2
        // would find the inserted one again and never end.
        for (std::size_t at = wide.find(L'&'); at != std::wstring::npos; at = wide.find(L'&', at + 2)) {
            wide.insert(at, 1, L'&');
        }
    }
    SetWindowTextW(window, wide.c_str());
}

}  // namespace drellion
