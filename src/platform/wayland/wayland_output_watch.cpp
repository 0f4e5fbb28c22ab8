// The outputs' globals coming and going, seen from the shared queue.
#include "platform/wayland/wayland_output_watch.h"

#include <wayland-client.h>

#include <algorithm>
#include <cstring>

#include "platform/wayland/wayland_proxy_on_queue.h"

namespace drellion {

WaylandOutputWatch::WaylandOutputWatch(wl_display* display, wl_event_queue* queue) {
    registry_ = wl_display_get_registry(ProxyOnQueue(display, queue).Get());
    // Static because libwayland keeps the pointer to the listener rather than a copy.
    static const wl_registry_listener listener = {&WaylandOutputWatch::OnGlobal, &WaylandOutputWatch::OnGlobalRemove};
    wl_registry_add_listener(registry_, &listener, this);
}

WaylandOutputWatch::~WaylandOutputWatch() {
    if (registry_) wl_registry_destroy(registry_);
}

// The name is kept because a removal carries nothing else to tell an output by.
void WaylandOutputWatch::OnGlobal(void* data, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t) {
    if (std::strcmp(interface, wl_output_interface.name) == 0) static_cast<WaylandOutputWatch*>(data)->outputs_.push_back(name);
}

void WaylandOutputWatch::OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* self = static_cast<WaylandOutputWatch*>(data);
    const auto found = std::find(self->outputs_.begin(), self->outputs_.end(), name);
    // Removals of other kinds of globals arrive here too and must not count.
    if (found == self->outputs_.end()) return;
    self->outputs_.erase(found);
    // Set only when a known output leaves, so a start without outputs reports no loss.
    if (self->outputs_.empty()) self->lastGone_ = true;
}

// With output 5 removed and 9 added in one dispatch, the flag is set but the list holds 9: the
// answer is false, and the flag is cleared all the same.
bool WaylandOutputWatch::TakeNoneLeft() {
    const bool none = lastGone_ && outputs_.empty();
    lastGone_ = false;
    return none;
}

}  // namespace drellion
