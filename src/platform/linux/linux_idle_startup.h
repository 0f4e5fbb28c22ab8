// The dialog's idle row on Linux desks: the XDG autostart entry for the next log-ins, and the
// session's idle process started or stopped at once.
#pragma once

#include <filesystem>
#include <functional>
#include <utility>

#include "platform/linux/linux_autostart.h"
#include "platform/platform.h"

namespace drellion {

class LinuxIdleStartup final : public IdleStartup {
public:
    // `program` is the saver started as "program --idle N"; `daemon` tells which screen-saver
    // daemon runs in the session.
    LinuxIdleStartup(XdgIdleStartup entry, std::filesystem::path program, std::function<SessionSaverDaemon()> daemon)
        : entry_(std::move(entry)), program_(std::move(program)), daemon_(std::move(daemon)) {}

    void Apply(int minutes) override { entry_.Apply(minutes); }
    // The idle process of this display (the one the record names, checked to be this user's
    // and alive) is stopped when it waits for other minutes or `minutes` is 0, and a new one
    // started for `minutes` above 0; Throws SaverError (IdleNotStopped, IdleNotStarted).
    void RunNow(int minutes) override;
    SessionSaverDaemon RunningDaemon() override { return daemon_(); }

private:
    XdgIdleStartup entry_;
    std::filesystem::path program_;
    std::function<SessionSaverDaemon()> daemon_;
};

// The screen-saver daemon of the session seen on its bus: MATE's screen saver owns
// org.mate.ScreenSaver there. Without a session bus, none.
bool MateScreenSaverOnSessionBus();

}  // namespace drellion
