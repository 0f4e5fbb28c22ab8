// X input as the core's events: keys through the Linux key table (Alt combinations as
// system keys), buttons, motion, size changes and the window's end.
#pragma once

#include <deque>

#include "platform/events.h"
#include "platform/linux/linux_keys.h"

// Xlib's event type, declared here so that code without Xlib's macros can use the keymap.
union _XEvent;

namespace drellion {

// The show window as the translation sees it.
struct X11InputWindow {
    unsigned long Window = 0;
    unsigned long Protocols = 0;     // the WM_PROTOCOLS atom, the type of a close request
    unsigned long DeleteWindow = 0;  // the WM_DELETE_WINDOW atom, when the window has it
    int Width = 0;          // the size last reported; a ConfigureNotify with another size
    int Height = 0;         // updates it and gives a Size event
};

// A key press as core events at the back of `out`: `keysym` unshifted, `state` the X modifier
// mask, `character` the one character the key types or -1.
void TranslateKeyPress(unsigned long keysym, unsigned int state, int character, std::deque<Event>& out);

// Turns one X event into core events at the back of `out`.
void TranslateXEvent(_XEvent& xevent, X11InputWindow& window, std::deque<Event>& out);

}  // namespace drellion
