// X input as the core's events: keysyms as Windows virtual-key codes, Alt combinations as
// system keys, buttons, motion, size changes and the window's end.
#pragma once

#include <deque>

#include "platform/events.h"

// Xlib's event type, declared here so that code without Xlib's macros can use the keymap.
union _XEvent;

namespace drellion {

// The virtual-key code of an unshifted keysym; every key gets a non-zero code, so that any
// key press ends the show.
int VirtualKeyFromKeysym(unsigned long keysym);

// True for the keysyms of the Alt (and Meta) keys themselves.
bool IsAltKeysym(unsigned long keysym);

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

// The same with the modifiers already read: `alt` and `control` held. Keysyms are XKB's, so
// the Wayland shell shares it.
void TranslateKeyDown(unsigned long keysym, bool alt, bool control, int character, std::deque<Event>& out);

// Turns one X event into core events at the back of `out`.
void TranslateXEvent(_XEvent& xevent, X11InputWindow& window, std::deque<Event>& out);

}  // namespace drellion
