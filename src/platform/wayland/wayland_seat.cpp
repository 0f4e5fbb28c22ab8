// The seat's listeners.
#include "platform/wayland/wayland_seat.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

#include "platform/wayland/wayland_input.h"
#include "platform/wayland/wayland_keys.h"
#include "platform/wayland/wayland_proxy_on_queue.h"

namespace drellion {

// The listeners, with access to the seat's private members.
struct WaylandSeatListeners {
    // Each add_listener call in this file passes the seat itself as the user data, so this cast
    // holds only while the seat stays at one address for as long as its proxies live.
    static WaylandSeat& Of(void* data) { return *static_cast<WaylandSeat*>(data); }

    static void Capabilities(void* data, wl_seat*, std::uint32_t capabilities) { Of(data).OnCapabilities(capabilities); }
    static void Name(void*, wl_seat*, const char*) {}

    // The descriptor comes with the event and belongs to the client: OnKeymap has to close it
    // whatever it makes of the text.
    static void Keymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
        Of(data).OnKeymap(format, fd, size);
    }
    static void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface*, wl_array*) {
        // Keys already down when the show took the keyboard were pressed before it: not input.
    }
    static void KeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface*) {}
    static void Key(void* data, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key, std::uint32_t state) {
        Of(data).OnKey(key, state == WL_KEYBOARD_KEY_STATE_PRESSED);
    }
    static void Modifiers(void* data, wl_keyboard*, std::uint32_t, std::uint32_t depressed, std::uint32_t latched,
                          std::uint32_t locked, std::uint32_t group) {
        Of(data).OnModifiers(depressed, latched, locked, group);
    }
    static void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

    static void PointerEnter(void*, wl_pointer* pointer, std::uint32_t serial, wl_surface*, wl_fixed_t, wl_fixed_t) {
        // No cursor over the show: a null surface hides it for as long as the pointer is here.
        wl_pointer_set_cursor(pointer, serial, nullptr, 0, 0);
    }
    static void PointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface*) {}
    // The coordinates are dropped: only the fact that the pointer moved is passed on.
    static void Motion(void* data, wl_pointer*, std::uint32_t, wl_fixed_t, wl_fixed_t) {
        TranslateWaylandMotion(Of(data).events_);
    }
    static void Button(void* data, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button, std::uint32_t state) {
        TranslateWaylandButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED, Of(data).events_);
    }
    // The value is 24.8 fixed point, so a raw 2560 is passed on as 10.0.
    static void Axis(void* data, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
        TranslateWaylandAxis(axis, wl_fixed_to_double(value), Of(data).events_);
    }
    // Empty handlers still have to fill their slots, because libwayland aborts when an event
    // arrives whose handler is null. Axis events are translated as they come, without being
    // gathered up to their frame.
    static void Frame(void*, wl_pointer*) {}
    static void AxisSource(void*, wl_pointer*, std::uint32_t) {}
    static void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
    static void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
    static void AxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}  // wl_pointer v8, not bound
};

namespace {

// libwayland keeps the pointer to a listener and copies nothing, so these tables have static
// storage. Their entries are positional and must follow the order of the protocol's events.
const wl_seat_listener SeatListener = {WaylandSeatListeners::Capabilities, WaylandSeatListeners::Name};
const wl_keyboard_listener KeyboardListener = {
    WaylandSeatListeners::Keymap, WaylandSeatListeners::KeyboardEnter, WaylandSeatListeners::KeyboardLeave,
    WaylandSeatListeners::Key,    WaylandSeatListeners::Modifiers,     WaylandSeatListeners::RepeatInfo};
const wl_pointer_listener PointerListener = {
    WaylandSeatListeners::PointerEnter, WaylandSeatListeners::PointerLeave, WaylandSeatListeners::Motion,
    WaylandSeatListeners::Button,       WaylandSeatListeners::Axis,         WaylandSeatListeners::Frame,
    WaylandSeatListeners::AxisSource,   WaylandSeatListeners::AxisStop,     WaylandSeatListeners::AxisDiscrete,
    WaylandSeatListeners::AxisValue120};

}  // namespace

// With `name` 0 only the XKB context is made: no listener is set and no device can follow.
// Otherwise the seat is bound at version 5 at most: an offer of 8 gives 5, an offer of 3 stays 3.
WaylandSeat::WaylandSeat(wl_registry* registry, std::uint32_t name, std::uint32_t version, wl_event_queue* queue,
                         std::deque<Event>& events)
    : events_(events) {
    xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (name == 0) return;
    // Bound through a wrapper on `queue`: the seat is made on that queue, so that no event of
    // it can be read onto another queue first; the keyboard and pointer it makes follow it.
    seat_ = static_cast<wl_seat*>(
        wl_registry_bind(ProxyOnQueue(registry, queue).Get(), name, &wl_seat_interface, std::min(version, 5u)));
    // The keyboard and pointer are not made here but in OnCapabilities, once the queue is
    // dispatched and the seat has announced what it has.
    wl_seat_add_listener(seat_, &SeatListener, this);
}

WaylandSeat::~WaylandSeat() {
    ReleaseKeyboard();
    ReleasePointer();
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    if (xkb_) xkb_context_unref(xkb_);
    if (seat_) {
        // The release request exists only from a certain version of the interface on, and sending
        // it on an older object is a protocol error. There, destroy frees the client's side alone.
        if (wl_seat_get_version(seat_) >= WL_SEAT_RELEASE_SINCE_VERSION) {
            wl_seat_release(seat_);
        } else {
            wl_seat_destroy(seat_);
        }
    }
}

// Serves both a lost capability and the destructor. Clearing the pointer makes a second call
// harmless and lets OnCapabilities make a new keyboard when one comes back.
void WaylandSeat::ReleaseKeyboard() {
    if (!keyboard_) return;
    if (wl_keyboard_get_version(keyboard_) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
        wl_keyboard_release(keyboard_);
    } else {
        wl_keyboard_destroy(keyboard_);
    }
    keyboard_ = nullptr;
}

void WaylandSeat::ReleasePointer() {
    if (!pointer_) return;
    if (wl_pointer_get_version(pointer_) >= WL_POINTER_RELEASE_SINCE_VERSION) {
        wl_pointer_release(pointer_);
    } else {
        wl_pointer_destroy(pointer_);
    }
    pointer_ = nullptr;
}

// The event carries the whole set, not a change. With pointer as 1 and keyboard as 2, a 3 makes
// both devices; a later 1 releases the keyboard and leaves the pointer as it is, since a device
// already held is not made again.
void WaylandSeat::OnCapabilities(std::uint32_t capabilities) {
    const bool keyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool pointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &KeyboardListener, this);
    } else if (!keyboard) {
        ReleaseKeyboard();
    }
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &PointerListener, this);
    } else if (!pointer) {
        ReleasePointer();
    }
}

void WaylandSeat::OnKeymap(std::uint32_t format, int fd, std::uint32_t size) {
    if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 || !xkb_) {
        close(fd);
        return;
    }
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    // The mapping outlives the descriptor, so it can be closed before the result of mmap is looked
    // at.
    close(fd);
    if (text == MAP_FAILED) return;
    // The text ends with a NUL inside `size`.
    xkb_keymap* keymap = xkb_keymap_new_from_buffer(xkb_, static_cast<const char*>(text), size - 1,
                                                    XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
    // The compiled keymap does not refer to the text any more.
    munmap(text, size);
    // A text that does not compile leaves the previous keymap and state in use.
    if (!keymap) return;
    // The old state goes with its keymap, as it cannot serve another. The new one starts with no
    // modifiers set, until the next OnModifiers.
    if (state_) xkb_state_unref(state_);
    if (keymap_) xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    state_ = xkb_state_new(keymap_);
}

void WaylandSeat::OnKey(std::uint32_t key, bool pressed) {
    TranslateXkbKey(state_, key, pressed, events_);
}

void WaylandSeat::OnModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                              std::uint32_t group) {
    // The masks replace the state's modifiers instead of adding to them. The compositor sends one
    // effective layout, given here as the locked one with the depressed and latched layouts at 0.
    // Before the first keymap there is no state to update.
    if (state_) xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

}  // namespace drellion
