// X errors are noted, not fatal. Xlib's handler takes no user data, so the last bad
// resource id is the one process-wide value here.
#include "platform/x11/x11_errors.h"

#include <atomic>

namespace drellion {
namespace {

// The resource id of the last BadWindow or BadDrawable error, 0 when none.
std::atomic<unsigned long> lastBadWindow{0};

// Records window errors and ignores the rest.
int OnXError(Display*, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) lastBadWindow = error->resourceid;
    return 0;
}

// A broken connection is reported where the show ends (the exit handler of its display
// decides what happens), not as Xlib's own message.
int OnXIOError(Display*) {
    return 0;
}

}  // namespace

void InstallQuietXErrorHandler() {
    XSetErrorHandler(&OnXError);
    XSetIOErrorHandler(&OnXIOError);
}

bool TakeWindowGone(unsigned long window) {
    unsigned long expected = window;
    return window != 0 && lastBadWindow.compare_exchange_strong(expected, 0);
}

}  // namespace drellion
