// X keysyms as the Windows virtual-key codes the core's input rules speak.
#pragma once

namespace drellion {

// The virtual-key code of an unshifted keysym; every key gets a non-zero code, so that any
// key press ends the show.
int VirtualKeyFromKeysym(unsigned long keysym);

// True for the keysyms of the Alt (and Meta) keys themselves.
bool IsAltKeysym(unsigned long keysym);

}  // namespace drellion
