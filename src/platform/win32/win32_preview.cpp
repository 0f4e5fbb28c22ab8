// The preview in the display settings' small monitor: the still picture "LOGO_Prev"
// stretched over the host's area every 30 ms until the host destroys it.
#include <windows.h>
#undef FindResource  // the core's FindResource(name, type), not the Win32 macro

#include <cstdint>
#include <exception>

#include "images/dib_decode.h"
#include "images/preview_frame.h"
#include "platform/win32/win32_bitmap.h"
#include "platform/win32/win32_saver_platform.h"
#include "resources/find_resource.h"

namespace drellion {
namespace {

constexpr const char* PreviewClass = "Module Preview Window";
constexpr UINT_PTR PreviewTimer = 700;
constexpr UINT PreviewPeriodMs = 30;

// What the preview window paints: the picture and where it goes.
struct PreviewState {
    HWND PreviewWindow = nullptr;
    HBITMAP PreviewBitmap = nullptr;
    SIZE PreviewSource = {};
    RECT PreviewDest = {};
};

// The picture of the preview, pure blue painted white like the drawing brush does.
RgbPicture LoadPreviewPicture() {
    const RgbPicture picture = DecodeDib(FindResource("LOGO_Prev", "BITMAP"));
    return PreviewFrame(picture, picture.Width, picture.Height);
}

// Copies the whole picture stretched (proportions not kept) over the host's area.
void PaintPreview(const PreviewState& state, UINT_PTR id) {
    if (id != PreviewTimer) return;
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

// Window procedure of "Module Preview Window": paints on its timer, ends with its host.
LRESULT CALLBACK PreviewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* state = reinterpret_cast<PreviewState*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    switch (message) {
    case WM_TIMER:
        if (state) PaintPreview(*state, wParam & 0xFFFF);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        KillTimer(window, PreviewTimer);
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

}  // namespace

int RunWin32Preview(std::int64_t hostWindow) {
    HWND host = reinterpret_cast<HWND>(static_cast<std::intptr_t>(hostWindow));
    if (!host || !IsWindow(host)) return 0;  // nothing would ever end the preview
    PreviewState state;
    try {
        const RgbPicture picture = LoadPreviewPicture();
        state.PreviewBitmap = CreateRgbBitmap(picture);
        state.PreviewSource = {picture.Width, picture.Height};
    } catch (const std::exception&) {
        return 1;  // the picture is part of the program; a preview has nobody to tell
    }
    if (!state.PreviewBitmap) return 1;
    RECT outer = {};
    if (GetWindowRect(host, &outer)) state.PreviewDest = {0, 0, outer.right - outer.left, outer.bottom - outer.top};
    state.PreviewWindow = CreatePreviewWindow(host, PreviewClass, state.PreviewDest);
    if (!state.PreviewWindow) {
        DeleteObject(state.PreviewBitmap);
        return 0;
    }
    SetWindowLongPtrA(state.PreviewWindow, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    SetTimer(state.PreviewWindow, PreviewTimer, PreviewPeriodMs, nullptr);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    DeleteObject(state.PreviewBitmap);
    UnregisterClassA(PreviewClass, GetModuleHandleA(nullptr));
    return 0;
}

}  // namespace drellion
