// The toplevel's life: created full screen, configured, closed.
#include "platform/wayland/wayland_toplevel.h"

#include <wayland-client.h>

#include "platform/platform.h"
#include "platform/wayland/wayland_connection.h"
#include "xdg-shell-client-protocol.h"

namespace drellion {

WaylandToplevel::WaylandToplevel(WaylandConnection& connection, wl_output* output, const std::string& title) {
    surface_ = wl_compositor_create_surface(connection.Compositor());
    xdgSurface_ = xdg_wm_base_get_xdg_surface(connection.WmBase(), surface_);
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
    while (!configured_) {
        if (!connection.Dispatch(-1)) throw ShowStartError(MessageId::WaylandLost, {connection.Name()});
    }
}

WaylandToplevel::~WaylandToplevel() {
    if (toplevel_) xdg_toplevel_destroy(toplevel_);
    if (xdgSurface_) xdg_surface_destroy(xdgSurface_);
    if (surface_) wl_surface_destroy(surface_);
}

void WaylandToplevel::OnSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto* self = static_cast<WaylandToplevel*>(data);
    // A size of 0 leaves it to the client: the size already taken stays.
    if (self->pendingWidth_ > 0 && self->pendingHeight_ > 0) {
        self->width_ = self->pendingWidth_;
        self->height_ = self->pendingHeight_;
    }
    xdg_surface_ack_configure(surface, serial);
    self->configured_ = true;
    ++self->configures_;
}

void WaylandToplevel::OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                                          wl_array*) {
    auto* self = static_cast<WaylandToplevel*>(data);
    self->pendingWidth_ = width;
    self->pendingHeight_ = height;
}

void WaylandToplevel::OnToplevelClose(void* data, xdg_toplevel*) {
    static_cast<WaylandToplevel*>(data)->closeRequested_ = true;
}

bool WaylandToplevel::TakeResize() {
    if (width_ == takenWidth_ && height_ == takenHeight_) return false;
    takenWidth_ = width_;
    takenHeight_ = height_;
    return true;
}

bool WaylandToplevel::TakeConfigure() {
    if (configures_ == takenConfigures_) return false;
    takenConfigures_ = configures_;
    return true;
}

void WaylandToplevel::SetTitle(const std::string& title) {
    xdg_toplevel_set_title(toplevel_, title.c_str());
}

}  // namespace drellion
