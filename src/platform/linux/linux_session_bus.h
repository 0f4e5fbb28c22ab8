// The session bus this process and its children use.
#pragma once

namespace drellion {

// Keeps the libraries (SDL's request for a realtime audio thread, GTK's accessibility bridge)
// from autolaunching a session bus, whose dbus-launch and dbus-daemon would outlive the run:
// without a bus address they use the user's bus in the runtime folder, or none at all.
void UseNoAutolaunchedSessionBus();

}  // namespace drellion
