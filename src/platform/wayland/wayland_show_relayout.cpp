// The show's windows following the compositor's outputs: an output that came gets a black
// window (or its tunnel window), an output that went loses its window, and the tunnel's
// windows are made again where the core's monitor rule now puts the tunnel.
#include <wayland-client.h>

#include <algorithm>

#include "display/monitor_relayout.h"
#include "platform/wayland/wayland_show.h"
#include "render/renderer_unavailable.h"

namespace drellion {

void WaylandShowPlatform::FollowOutputs() {
    // The new outputs' descriptions (place, size, xdg-output) come with the next round trip.
    connection_.Roundtrip();
    std::vector<MonitorInfo> listed;
    for (const auto& output : connection_.Outputs()) {
        if (!output->Gone) listed.push_back(output->Monitor());
    }
    if (listed.empty()) return;  // no output at all for now: the windows stay until one comes
    const ShowWindowsChange change = ReplanShowWindows(plan_, listed, mode_, listed.front().Area);
    plan_ = change.Windows;
    const std::vector<WaylandOutput*> oldTunnelOutputs = tunnelOutputs_;
    SortOutputs();
    if (released_) return;
    if (blacksMade_) FollowBlackOutputs();
    if (!egl_) {
        width_ = plan_.Gl.Width;
        height_ = plan_.Gl.Height;
        if (toplevelsMade_) {
            // The loading screen's windows are up, the GL ones not yet: windows on the tunnel's
            // new outputs, or the old ones at their new places in the frame.
            if (tunnelOutputs_ != oldTunnelOutputs) {
                DropTunnelWindows(tunnels_);
                toplevelsMade_ = false;
                EnsureToplevels();
            } else {
                for (TunnelWindow& window : tunnels_) {
                    const PixelRect area = window.Output->Monitor().Area;
                    window.Area = {area.X - plan_.Gl.X, area.Y - plan_.Gl.Y, area.Width, area.Height};
                }
            }
        }
        return;  // the GL windows are made by the new plan
    }
    pending_.push_back({EventKind::DisplayChange});

    // The tunnel's windows, when its outputs or its frame changed.
    if (tunnelOutputs_ == oldTunnelOutputs && !change.MoveGl && !change.GlMonitorsChanged) return;
    if (frameCallback_) {
        wl_callback_destroy(frameCallback_);
        frameCallback_ = nullptr;
    }
    std::vector<TunnelWindow> kept;
    for (WaylandOutput* output : tunnelOutputs_) {
        const PixelRect area = output->Monitor().Area;
        const PixelRect inFrame{area.X - plan_.Gl.X, area.Y - plan_.Gl.Y, area.Width, area.Height};
        const auto existing = std::find_if(tunnels_.begin(), tunnels_.end(),
                                           [output](const TunnelWindow& window) { return window.Output == output; });
        if (existing != tunnels_.end()) {
            existing->Area = inFrame;
            kept.push_back(std::move(*existing));
        } else {
            kept.push_back(MakeTunnelWindow(output, inFrame));
        }
    }
    // The surfaces of outputs that went go with the old list, once a kept one is current.
    kept.front().Surface->MakeCurrent();
    for (TunnelWindow& window : kept) {
        window.Surface->MakeCurrent();
        window.Surface->SetSwapInterval(0);
    }
    kept.front().Surface->MakeCurrent();
    std::erase_if(tunnels_, [](const TunnelWindow& window) { return !window.Toplevel; });
    DropTunnelWindows(tunnels_);
    tunnels_ = std::move(kept);
    width_ = plan_.Gl.Width;
    height_ = plan_.Gl.Height;
    spanning_.reset();
    if (tunnels_.size() > 1) {
        try {
            spanning_ = std::make_unique<GlOffscreenFrame>(width_, height_, &WaylandEglContext::ProcAddress);
        } catch (const RendererUnavailable& error) {
            throw ShowStartError(MessageId::GlSetupFailed, {error.what(), "0"});
        }
    } else {
        // One output: the frame is its window, at the size the compositor gave it.
        TunnelWindow& window = tunnels_.front();
        if (window.Toplevel->Width() > 0) width_ = window.Toplevel->Width();
        if (window.Toplevel->Height() > 0) height_ = window.Toplevel->Height();
        window.Surface->Resize(width_, height_);
        window.Area = {0, 0, width_, height_};
    }
}

void WaylandShowPlatform::FollowBlackOutputs() {
    // Those of outputs still black stay; the others go; new ones come.
    {
        const std::lock_guard<std::mutex> lock(input_->Lock());
        std::erase_if(blacks_, [this](const std::unique_ptr<WaylandBlackWindow>& window) {
            return std::find(blackOutputs_.begin(), blackOutputs_.end(), window->Output()) == blackOutputs_.end();
        });
    }
    for (WaylandOutput* output : blackOutputs_) {
        const bool covered =
            std::any_of(blacks_.begin(), blacks_.end(),
                        [output](const std::unique_ptr<WaylandBlackWindow>& window) { return window->Output() == output; });
        if (!covered) blacks_.push_back(MakeBlackWindow(output));
    }
    connection_.Flush();
}

}  // namespace drellion
