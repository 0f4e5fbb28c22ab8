// The key table both Linux shells share: keysyms (X11's and XKB's are the same numbers) as
// Windows virtual-key codes, and a key press with its modifiers as the core's key events.
#pragma once

#include <deque>

#include "platform/events.h"

namespace drellion {

// The virtual-key code of an unshifted keysym; every key gets a non-zero code, so that any
// key press ends the show.
int VirtualKeyFromKeysym(unsigned long keysym);

// True for the keysyms of the Alt (and Meta) keys themselves.
bool IsAltKeysym(unsigned long keysym);

// A key press as core events at the back of `out`: `keysym` unshifted, `alt` and `control`
// held, `character` the one character the key types or -1.
void TranslateKeyDown(unsigned long keysym, bool alt, bool control, int character, std::deque<Event>& out);

}  // namespace drellion
