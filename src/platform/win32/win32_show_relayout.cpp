// The show's windows following WM_DISPLAYCHANGE: the GL window (and the loading form while it
// is up) moved and resized, black windows put up over monitors that came and taken from
// monitors that went, by the core's monitor rule.
#include <windows.h>

#include "display/monitor_relayout.h"
#include "platform/win32/win32_monitors.h"
#include "platform/win32/win32_show.h"

namespace drellion {

void Win32ShowPlatform::FollowMonitors() {
    const PixelRect primary{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    const ShowWindowsChange change = ReplanShowWindows(windows_, ListDesktopMonitors(), mode_, primary);
    // The core hears of every change once its frame loop runs: a monitor's ramp can come or
    // go while the windows stay where they are.
    if (gl_.Window) pending_.push_back({EventKind::DisplayChange});
    if (!change.Changed()) return;
    windows_ = change.Windows;
    // The new black windows go up before the old ones go, so no monitor shows the desktop.
    std::vector<HWND> black;
    for (const std::size_t i : change.BlackKept) black.push_back(blackWindows_[i]);
    for (const PixelRect& area : change.BlackNew) black.push_back(MakeBlackWindow(area));
    if (change.MoveGl) {
        display_.Width = windows_.Gl.Width;
        display_.Height = windows_.Gl.Height;
        HWND main = gl_.Window ? gl_.Window : launchForm_;
        // A maximised window keeps its monitor's area whatever it is told: it is set free first.
        if (main && IsZoomed(main)) ShowWindow(main, SW_SHOWNOACTIVATE);
        if (main) {
            SetWindowPos(main, HWND_TOPMOST, windows_.Gl.X, windows_.Gl.Y, windows_.Gl.Width, windows_.Gl.Height,
                         SWP_NOACTIVATE);
        }
        if (handingOver_) {
            // The loading form stays over the GL window until its first frame, where it now is.
            SetWindowPos(launchForm_, HWND_TOPMOST, windows_.Gl.X, windows_.Gl.Y, windows_.Gl.Width,
                         windows_.Gl.Height, SWP_NOACTIVATE);
            SetWindowPos(gl_.Window, launchForm_, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    }
    for (HWND window : black) {
        if (window) SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    for (const std::size_t i : change.BlackGone) {
        if (blackWindows_[i]) DestroyWindow(blackWindows_[i]);
    }
    blackWindows_ = std::move(black);
}

}  // namespace drellion
