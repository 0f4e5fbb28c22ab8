// Wayland input as the core's events: wl_keyboard keys (as XKB keysyms, mapped like the X11
// shell's), wl_pointer buttons, axes and motion. No Wayland type here, so tests need no
// compositor.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/events.h"

namespace drellion {

// The modifiers XKB reports as active when a key changes state.
struct KeyModifiers {
    bool Alt = false;
    bool Control = false;
};

// A key pressed or released: `keysym` of the key's first level (unshifted), `character` the
// one Latin-1 character it types or -1.
void TranslateWaylandKey(std::uint32_t keysym, KeyModifiers modifiers, bool pressed, int character,
                         std::deque<Event>& out);

// A button (linux/input-event-codes.h: BTN_LEFT ...) pressed or released.
void TranslateWaylandButton(std::uint32_t button, bool pressed, std::deque<Event>& out);

// A scroll on `axis` (0 vertical, 1 horizontal) by `value` (0 ends a scroll).
void TranslateWaylandAxis(std::uint32_t axis, double value, std::deque<Event>& out);

// The pointer moved over one of the show's surfaces.
void TranslateWaylandMotion(std::deque<Event>& out);

}  // namespace drellion
