// Whether the window the user looks at fills the screen (a film, slides, a game): the idle
// process starts no show over it.
#pragma once

typedef struct _XDisplay Display;

namespace drellion {

// True when the window manager's active window (_NET_ACTIVE_WINDOW, else the input focus)
// has _NET_WM_STATE_FULLSCREEN in its _NET_WM_STATE.
bool FocusedWindowIsFullScreen(Display* display);

}  // namespace drellion
