// The toplevel's life: created full screen, configured, closed.
#include "platform/wayland/wayland_toplevel.h"

#include <wayland-client.h>

#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_input_queue.h"
#include "platform/wayland/wayland_proxy_on_queue.h"
#include "xdg-shell-client-protocol.h"

namespace drellion {

WaylandToplevel::WaylandToplevel(WaylandConnection& connection, WaylandInputQueue& queue, wl_output* output,
                                 const std::string& title, bool surfaceShared, std::function<void()> configured)
    : events_(queue.Events()), configured_(std::move(configured)) {
    surface_ = surfaceShared ? wl_compositor_create_surface(ProxyOnQueue(connection.Compositor(), queue.Queue()).Get())
                             : wl_compositor_create_surface(connection.Compositor());
    // Made through a wrapper on the shared queue: no configure can be read onto another queue
    // first, and the toplevel made from the xdg_surface follows it there.
    xdgSurface_ = xdg_wm_base_get_xdg_surface(ProxyOnQueue(connection.WmBase(), queue.Queue()).Get(), surface_);
    static const xdg_surface_listener surfaceListener = {&WaylandToplevel::OnSurfaceConfigure};
    xdg_surface_add_listener(xdgSurface_, &surfaceListener, this);
    toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
    // Bounds and capabilities come only to xdg_wm_base v4 and v5, which are not bound.
    static const xdg_toplevel_listener toplevelListener = {
        &WaylandToplevel::OnToplevelConfigure, &WaylandToplevel::OnToplevelClose,
        [](void*, xdg_toplevel*, std::int32_t, std::int32_t) {}, [](void*, xdg_toplevel*, wl_array*) {}};
    xdg_toplevel_add_listener(toplevel_, &toplevelListener, this);
    xdg_toplevel_set_app_id(toplevel_, "drellion");
    xdg_toplevel_set_title(toplevel_, title.c_str());
    xdg_toplevel_set_fullscreen(toplevel_, output);
    // The first commit has no buffer: it asks for the configure that says the size.
    wl_surface_commit(surface_);
    connection.Flush();
}

WaylandToplevel::~WaylandToplevel() {
    if (toplevel_) xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
    if (surface_) wl_surface_destroy(surface_);
}

void WaylandToplevel::OnSurfaceConfigure(void* data, xdg_surface*, std::uint32_t serial) {
    auto* self = static_cast<WaylandToplevel*>(data);
    // A size of 0 leaves it to the client: the size already had stays.
    if (self->pendingWidth_ > 0 && self->pendingHeight_ > 0) {
        self->width_ = self->pendingWidth_;
        self->height_ = self->pendingHeight_;
    }
    self->serial_ = serial;
    ++self->configures_;
    const bool unchanged = self->width_ == self->committedWidth_ && self->height_ == self->committedHeight_;
    if (self->answering_ && unchanged) {
        // Taken, acknowledged and applied now: the buffer committed already has its size.
        self->takenConfigures_ = self->configures_;
        self->takenSerial_ = serial;
        self->takenAcked_ = true;
        xdg_surface_ack_configure(self->xdgSurface_, serial);
        wl_surface_commit(self->surface_);
    }
    if (self->configured_) self->configured_();
}

void WaylandToplevel::OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                                          wl_array*) {
    auto* self = static_cast<WaylandToplevel*>(data);
    self->pendingWidth_ = width;
    self->pendingHeight_ = height;
}

void WaylandToplevel::OnToplevelClose(void* data, xdg_toplevel*) {
    static_cast<WaylandToplevel*>(data)->events_.push_back({EventKind::Close});
}

bool WaylandToplevel::TakeConfigure() {
    if (configures_ != takenConfigures_) {
        takenConfigures_ = configures_;
        takenSerial_ = serial_;
        takenAcked_ = false;
    }
    if (width_ == takenWidth_ && height_ == takenHeight_) return false;
    takenWidth_ = width_;
    takenHeight_ = height_;
    return true;
}

void WaylandToplevel::AckTaken() {
    if (takenAcked_) return;
    takenAcked_ = true;
    xdg_surface_ack_configure(xdgSurface_, takenSerial_);
}

void WaylandToplevel::AnswerUnchanged(int width, int height) {
    answering_ = true;
    committedWidth_ = width;
    committedHeight_ = height;
}

void WaylandToplevel::SetTitle(const std::string& title) {
    xdg_toplevel_set_title(toplevel_, title.c_str());
}

}  // namespace drellion
