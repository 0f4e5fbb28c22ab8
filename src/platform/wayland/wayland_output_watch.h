// The compositor's outputs counted on the shared event queue: when the last one goes away the
// show has nowhere left to be, and whichever thread reads that ends it.
#pragma once

#include <cstdint>
#include <vector>

struct wl_display;
struct wl_event_queue;
struct wl_registry;

namespace drellion {

// A registry of its own on the shared queue, listening for wl_output globals only.
class WaylandOutputWatch {
public:
    // Asks for the globals on `queue`; the outputs there are come with the queue's next round trip.
    WaylandOutputWatch(wl_display* display, wl_event_queue* queue);
    ~WaylandOutputWatch();
    WaylandOutputWatch(const WaylandOutputWatch&) = delete;
    WaylandOutputWatch& operator=(const WaylandOutputWatch&) = delete;

    // True once per loss of the last output, when none came back in the same read (under the
    // queue's lock, after a dispatch): an output replaced by another ends nothing.
    bool TakeNoneLeft();

private:
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

    wl_registry* registry_ = nullptr;
    std::vector<std::uint32_t> outputs_;  // the registry names of the outputs there are
    bool lastGone_ = false;               // the last output went since TakeNoneLeft
};

}  // namespace drellion
