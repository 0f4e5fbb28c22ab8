// XScreenSaver's daemon seen on the X display: it marks a window of its own, a child of the
// root window, with _SCREENSAVER_VERSION (which xscreensaver-command looks for too).
#pragma once

namespace drellion {

// Whether XScreenSaver's daemon runs on the display DISPLAY names; false without one.
bool XScreenSaverDaemonRuns();

}  // namespace drellion
