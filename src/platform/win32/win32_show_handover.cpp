// The loading form's hand-over to the GL window: the GL window goes up beneath the form and
// the form stays in front until the GL window's first frame is on the screen, so that no
// empty window (black, or the desktop, under a compositor) shows between the two.
#include <windows.h>

#include <dwmapi.h>

#include "platform/win32/win32_show.h"

namespace drellion {
namespace {

// Waits until the frame just swapped is drawn (`renderer`'s commands done) and a compositor
// has shown it: SwapBuffers only queues the frame, and the compositor shows a window's new
// picture from its next pass on.
void WaitForComposedFrame(Renderer& renderer) {
    renderer.Finish();
    BOOL composing = FALSE;
    if (SUCCEEDED(DwmIsCompositionEnabled(&composing)) && composing) DwmFlush();
}

}  // namespace

void Win32ShowPlatform::ShowGLWindow() {
    if (launchForm_ && IsWindowVisible(launchForm_)) {
        // Right under the form, without taking the focus from it: the form still takes the
        // keys and clicks, as events, until the first swap.
        SetWindowPos(gl_.Window, launchForm_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        handingOver_ = true;
        return;
    }
    ShowWindow(gl_.Window, SW_SHOW);
    FinishHandOver();
}

void Win32ShowPlatform::FinishHandOver() {
    handingOver_ = false;
    if (launchForm_) {
        if (renderer_) WaitForComposedFrame(*renderer_);
        KillTimer(launchForm_, SetForegroundTimer);
        SetWindowPos(launchForm_, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(launchForm_, SW_HIDE);
    }
    BringToFront(gl_.Window);
    for (HWND black : blackWindows_) {
        SetWindowPos(black, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

}  // namespace drellion
