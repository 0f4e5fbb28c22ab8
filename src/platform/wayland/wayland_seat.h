// The seat's keyboard and pointer while the show's surfaces have them: keys through XKB,
// the cursor hidden over every surface of the show, everything queued as core events.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/events.h"

struct wl_seat;
struct wl_registry;
struct wl_keyboard;
struct wl_pointer;
struct wl_event_queue;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace drellion {

// Listens to one seat.
class WaylandSeat {
public:
    // Binds the seat global `name` of `registry` (0: no seat, no input at all) on the event
    // queue `queue` (its keyboard and pointer go there too) and queues its input in `events`.
    // Whoever dispatches `queue` runs the listeners and writes `events`.
    WaylandSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version, wl_event_queue* queue,
                std::deque<Event>& events);
    ~WaylandSeat();
    WaylandSeat(const WaylandSeat&) = delete;
    WaylandSeat& operator=(const WaylandSeat&) = delete;

private:
    // The seat's devices came or went.
    void OnCapabilities(std::uint32_t capabilities);
    // A new keymap from the compositor, in a memory-mapped file.
    void OnKeymap(std::uint32_t format, int fd, std::uint32_t size);
    // One key's change of state.
    void OnKey(std::uint32_t key, bool pressed);
    void OnModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked, std::uint32_t group);
    void ReleaseKeyboard();
    void ReleasePointer();

    friend struct WaylandSeatListeners;

    wl_seat* seat_ = nullptr;
    std::deque<Event>& events_;
    wl_keyboard* keyboard_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};

}  // namespace drellion
