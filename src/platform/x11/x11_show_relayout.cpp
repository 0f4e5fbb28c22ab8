// The show's own windows following RandR: the GL window moved and resized, black windows put
// up over monitors that came and taken from monitors that went, by the core's monitor rule.
#include <X11/Xlib.h>

#include "display/monitor_relayout.h"
#include "platform/x11/x11_monitors.h"
#include "platform/x11/x11_show.h"

namespace drellion {

void X11ShowPlatform::FollowMonitors() {
    monitorsChanged_ = false;
    // Before our window exists the plan alone changes; the window is then made by it.
    if (!target_.OwnWindow || lost_ || released_) return;
    const PixelRect screen{0, 0, DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
    const ShowWindowsChange change =
        ReplanShowWindows(windows_, X11Monitors(display_, root_), target_.Monitors, screen);
    // The core hears of every change: an output can come or go (its ramp with it) while the
    // windows stay where they are.
    if (ownsWindow_) pending_.push_back({EventKind::DisplayChange});
    if (!change.Changed()) return;
    windows_ = change.Windows;
    if (!ownsWindow_) {
        input_.Width = windows_.Gl.Width;
        input_.Height = windows_.Gl.Height;
        return;
    }
    // The new black windows go up before the old ones go, so no monitor shows the desktop.
    std::vector<::Window> black;
    for (const std::size_t i : change.BlackKept) black.push_back(blackWindows_[i]);
    for (const PixelRect& area : change.BlackNew) black.push_back(MakeBlackWindow(area));
    if (change.MoveGl) {
        XMoveResizeWindow(display_, window_, windows_.Gl.X, windows_.Gl.Y, static_cast<unsigned>(windows_.Gl.Width),
                          static_cast<unsigned>(windows_.Gl.Height));
        // The core measures the window now; the ConfigureNotify that follows then changes nothing.
        input_.Width = windows_.Gl.Width;
        input_.Height = windows_.Gl.Height;
    }
    XRaiseWindow(display_, window_);
    for (const ::Window window : black) XRaiseWindow(display_, window);
    for (const std::size_t i : change.BlackGone) XDestroyWindow(display_, blackWindows_[i]);
    const bool confinementChanges = blackWindows_.empty() != black.empty();
    blackWindows_ = std::move(black);
    if (grabbed_ && confinementChanges) GrabPointer();
    XFlush(display_);
}

}  // namespace drellion
