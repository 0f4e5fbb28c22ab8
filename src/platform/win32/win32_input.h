// The show's window messages turned into the core's events.
#pragma once

#include <windows.h>

#include "platform/events.h"

namespace drellion {

// The core event for one message of the show's windows; false when the message carries
// none. `altDown` is whether Alt was held when it arrived (GetKeyState(VK_MENU) < 0).
bool TranslateShowMessage(UINT message, WPARAM wParam, LPARAM lParam, bool altDown, Event& event);

}  // namespace drellion
