// The translation of Wayland input: the same events the X11 shell makes of the same input.
#include "platform/wayland/wayland_input.h"

#include <linux/input-event-codes.h>

#include "platform/linux/linux_keys.h"

namespace drellion {

void TranslateWaylandKey(std::uint32_t keysym, KeyModifiers modifiers, bool pressed, int character,
                         std::deque<Event>& out) {
    if (pressed) {
        TranslateKeyDown(keysym, modifiers.Alt, modifiers.Control, character, out);
    } else if (!modifiers.Alt) {
        // As on X11, a release with Alt held is the system's, not the show's.
        out.push_back({EventKind::KeyUp, VirtualKeyFromKeysym(keysym), false});
    }
}

void TranslateWaylandButton(std::uint32_t button, bool pressed, std::deque<Event>& out) {
    // Left, right and middle; side, extra, back and forward end nothing (X11's 8 and 9).
    if (pressed && (button == BTN_LEFT || button == BTN_RIGHT || button == BTN_MIDDLE)) {
        out.push_back({EventKind::ButtonDown});
    }
}

void TranslateWaylandAxis(std::uint32_t axis, double value, std::deque<Event>& out) {
    // The vertical wheel turns; horizontal scrolling ends nothing, as on X11 (buttons 6, 7).
    if (axis == 0 && value != 0.0) out.push_back({EventKind::Wheel});
}

void TranslateWaylandMotion(std::deque<Event>& out) {
    out.push_back({EventKind::MouseMove});
}

}  // namespace drellion
