// A black full-screen window over an output without the tunnel. Each configure is answered at
// once by whichever thread reads it (the watching thread while the show's thread loads the GL
// driver or draws): acknowledged, painted and committed, and committed once more when that
// frame is done, which sway 1.7 needs before it shows the window on its output.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_toplevel.h"

struct wl_buffer;
struct wl_callback;

namespace drellion {

class WaylandInputQueue;

// One black window; made and destroyed under the shared queue's lock, under which all its
// listeners run.
class WaylandBlackWindow {
public:
    // Asks for the window on `output`; it paints itself when the compositor configures it.
    WaylandBlackWindow(WaylandConnection& connection, WaylandInputQueue& queue, WaylandOutput* output,
                       const std::string& title);
    ~WaylandBlackWindow();
    WaylandBlackWindow(const WaylandBlackWindow&) = delete;
    WaylandBlackWindow& operator=(const WaylandBlackWindow&) = delete;

    WaylandOutput* Output() const { return output_; }
    void SetTitle(const std::string& title) { toplevel_->SetTitle(title); }

private:
    // A configure came: acknowledged and answered with a commit now, and another on its frame.
    void OnConfigured();
    // Attaches the black buffer at the size configured (the output's where the compositor
    // leaves it to the client), asks for the frame and commits.
    void Paint();
    static void OnFrameDone(void* data, wl_callback* callback, std::uint32_t time);

    WaylandConnection& connection_;
    WaylandOutput* output_;
    PixelRect area_;  // the output's, for a compositor that leaves the size to the client
    std::unique_ptr<WaylandToplevel> toplevel_;
    wl_buffer* buffer_ = nullptr;
    int bufferWidth_ = 0, bufferHeight_ = 0;
    wl_callback* frame_ = nullptr;  // asked with each paint: done once the compositor showed it
    int repaintsLeft_ = 0;          // paints still owed when the frame is done
};

}  // namespace drellion
