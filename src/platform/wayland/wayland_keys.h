// One key of a wl_keyboard read through its XKB state: the keysym of the key's first level,
// the character it types and the modifiers held, made into core events.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/events.h"

struct xkb_state;

namespace drellion {

// The key with evdev code `key` pressed or released, as `state` (null: no keymap yet) reads it.
void TranslateXkbKey(xkb_state* state, std::uint32_t key, bool pressed, std::deque<Event>& out);

}  // namespace drellion
