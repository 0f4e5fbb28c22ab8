// The session bus's screen-saver service for the idle process on X11: where nobody owns
// org.freedesktop.ScreenSaver, the idle process does and keeps the inhibitors players and
// browsers ask for; where the desktop owns it (GNOME, KDE, Cinnamon), the desktop is asked.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "shell/idle_inhibitors.h"

namespace drellion {

// Who answers for the inhibitors.
enum class InhibitorKeeper {
    None,     // no session bus: nothing can be asked
    Own,      // this process owns org.freedesktop.ScreenSaver
    Desktop,  // another program owns it; the desktop's session manager is asked
};

class ScreenSaverService {
public:
    // Connects to the session bus (on the calling thread's default GLib main context, which
    // the idle wait iterates: a call wakes it); `userActivity` runs when a caller says the
    // user is active (SimulateUserActivity).
    explicit ScreenSaverService(std::function<void()> userActivity);
    ~ScreenSaverService();
    ScreenSaverService(const ScreenSaverService&) = delete;
    ScreenSaverService& operator=(const ScreenSaverService&) = delete;

    InhibitorKeeper Keeper() const { return keeper_; }
    // True while an inhibitor is held (ours), or the desktop says idling is inhibited.
    bool Inhibited();
    // Tells callers (GetActive, ActiveChanged) that a show runs or ended.
    void SetActive(bool active);

    struct Bus;

private:
    std::unique_ptr<Bus> bus_;
    InhibitorKeeper keeper_ = InhibitorKeeper::None;
};

}  // namespace drellion
