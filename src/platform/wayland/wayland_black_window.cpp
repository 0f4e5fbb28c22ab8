// The black windows' answers to the compositor.
#include "platform/wayland/wayland_black_window.h"

#include <wayland-client.h>

#include <cstdint>

#include "platform/wayland/wayland_input_queue.h"
#include "platform/wayland/wayland_shm_buffer.h"

namespace drellion {

WaylandBlackWindow::WaylandBlackWindow(WaylandConnection& connection, WaylandInputQueue& queue,
                                       WaylandOutput* output, const std::string& title)
    : connection_(connection), output_(output), area_(output->Monitor().Area) {
    // The surface is on the shared queue too: its frame callbacks are answered by either thread.
    toplevel_ = std::make_unique<WaylandToplevel>(connection, queue, output->Output, title, true,
                                                  [this] { OnConfigured(); });
}

WaylandBlackWindow::~WaylandBlackWindow() {
    if (frame_) wl_callback_destroy(frame_);
    toplevel_.reset();
    if (buffer_) wl_buffer_destroy(buffer_);
}

void WaylandBlackWindow::OnConfigured() {
    // Every configure is answered with a commit, of the same buffer when the size stays, and
    // once more when that frame is done: sway 1.7 moves a full-screen window to its output with
    // the first and draws it there only after another, showing the output's grey background
    // until then.
    toplevel_->TakeConfigure();
    toplevel_->AckTaken();
    repaintsLeft_ = 1;
    Paint();
}

void WaylandBlackWindow::Paint() {
    const int width = toplevel_->Width() > 0 ? toplevel_->Width() : area_.Width;
    const int height = toplevel_->Height() > 0 ? toplevel_->Height() : area_.Height;
    // The size the compositor confirms is usually the one already painted: that buffer again.
    if (!buffer_ || width != bufferWidth_ || height != bufferHeight_) {
        if (buffer_) wl_buffer_destroy(buffer_);
        buffer_ = MakeBlackBuffer(connection_.Shm(), width, height);
        bufferWidth_ = width;
        bufferHeight_ = height;
    }
    if (!buffer_) return;  // the compositor shows black around a full-screen window without content
    wl_surface* surface = toplevel_->Surface();
    wl_surface_attach(surface, buffer_, 0, 0);
    wl_surface_damage(surface, 0, 0, INT32_MAX, INT32_MAX);
    if (!frame_) {
        static const wl_callback_listener listener = {&WaylandBlackWindow::OnFrameDone};
        frame_ = wl_surface_frame(surface);
        wl_callback_add_listener(frame_, &listener, this);
    }
    wl_surface_commit(surface);
}

void WaylandBlackWindow::OnFrameDone(void* data, wl_callback* callback, std::uint32_t) {
    auto* self = static_cast<WaylandBlackWindow*>(data);
    wl_callback_destroy(callback);
    self->frame_ = nullptr;
    if (self->repaintsLeft_ > 0) {
        --self->repaintsLeft_;
        self->Paint();
    }
}

}  // namespace drellion
