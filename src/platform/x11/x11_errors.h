// A non-fatal X error handler: GLX-extension, gamma and foreign-window calls may fail
// without ending the process.
#pragma once

#include <X11/Xlib.h>

namespace drellion {

// Installs the handler (once per process).
void InstallQuietXErrorHandler();

// True when an X error about `window` (BadWindow, BadDrawable) arrived since the last call.
bool TakeWindowGone(unsigned long window);

}  // namespace drellion
