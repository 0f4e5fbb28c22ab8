// The preview in the display settings' small monitor: the still picture "LOGO_Prev"
// stretched over the host's area, painted when the core's tick says so, until the host
// destroys it.
#include <windows.h>

#include <cstdint>

#include "images/preview_frame.h"
#include "platform/win32/win32_bitmap.h"
#include "platform/win32/win32_saver_platform.h"

namespace drellion {
namespace {

constexpr const char* PreviewClass = "Module Preview Window";

// What the preview window paints: the picture and where it goes.
struct PreviewState {
    HWND PreviewWindow = nullptr;
    HBITMAP PreviewBitmap = nullptr;
    SIZE PreviewSource = {};
    RECT PreviewDest = {};
};

// Copies the whole picture stretched (proportions not kept) over the host's area.
void PaintPreview(const PreviewState& state) {
    // The parent's device context, as CS_PARENTDC gives it; asked for directly, because
    // Wine does not share a CS_PARENTDC child's drawing with a host in another process.
    HWND host = GetParent(state.PreviewWindow);
    HDC dc = GetDCEx(host, nullptr, DCX_CACHE);
    if (!dc) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, state.PreviewBitmap);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, state.PreviewDest.left, state.PreviewDest.top, state.PreviewDest.right - state.PreviewDest.left,
               state.PreviewDest.bottom - state.PreviewDest.top, source, 0, 0, state.PreviewSource.cx,
               state.PreviewSource.cy, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    ReleaseDC(host, dc);
}

// Window procedure of "Module Preview Window": ends with its host.
LRESULT CALLBACK PreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The child window covering `area` of `parent`, drawing through the parent's device
// context (CS_PARENTDC); disabled, so it never takes the host's input.
HWND CreatePreviewWindow(HWND parent, const char* name, const RECT& area) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_PARENTDC;
    windowClass.lpfnWndProc = PreviewWindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = name;
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, name, "NO NAME", WS_CHILD | WS_VISIBLE | WS_DISABLED, area.left, area.top,
                                  area.right - area.left, area.bottom - area.top, parent, nullptr, instance, nullptr);
    if (!window) return nullptr;
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    return window;
}

// The preview's child window and its bitmap.
class Win32Preview final : public PreviewPlatform {
public:
    ~Win32Preview() override {
        if (state_.PreviewWindow) DestroyWindow(state_.PreviewWindow);
        if (state_.PreviewBitmap) DeleteObject(state_.PreviewBitmap);
        UnregisterClassA(PreviewClass, GetModuleHandleA(nullptr));
    }

    // Makes the bitmap and the child window; false when the host is no window to draw in.
    // Throws ShowStartError when the bitmap cannot be made.
    bool Open(HWND host, const RgbPicture& picture) {
        // Pure blue painted white, like the drawing brush does; the stretch is GDI's.
        const RgbPicture frame = PreviewFrame(picture, picture.Width, picture.Height);
        state_.PreviewBitmap = CreateRgbBitmap(frame);
        if (!state_.PreviewBitmap) throw ShowStartError(MessageId::PreviewBitmapNotMade);
        state_.PreviewSource = {frame.Width, frame.Height};
        RECT outer = {};
        if (GetWindowRect(host, &outer)) state_.PreviewDest = {0, 0, outer.right - outer.left, outer.bottom - outer.top};
        state_.PreviewWindow = CreatePreviewWindow(host, PreviewClass, state_.PreviewDest);
        return state_.PreviewWindow != nullptr;
    }

    void Paint() override { PaintPreview(state_); }

    bool WaitForEvents(int ms) override {
        MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms > 0 ? ms : 0), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                state_.PreviewWindow = nullptr;  // destroyed with its host
                return false;
            }
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        return true;
    }

private:
    PreviewState state_;
};

}  // namespace

std::unique_ptr<PreviewPlatform> OpenWin32Preview(std::int64_t hostWindow, const RgbPicture& picture) {
    HWND host = reinterpret_cast<HWND>(static_cast<std::intptr_t>(hostWindow));
    if (!host || !IsWindow(host)) return nullptr;  // nothing would ever end the preview
    auto preview = std::make_unique<Win32Preview>();
    if (!preview->Open(host, picture)) return nullptr;
    return preview;
}

}  // namespace drellion
