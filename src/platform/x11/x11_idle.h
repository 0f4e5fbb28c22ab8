// The X server's word on the user's idle time for "--idle MINUTES": the XSync extension's
// IDLETIME counter with alarms (the process sleeps until the server wakes it), the waits run
// on GLib's main context so that the session bus is served meanwhile.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shell/idle_mode.h"

typedef struct _XDisplay Display;

namespace drellion {

class X11IdleWatch final : public IdleSource {
public:
    // Connects to $DISPLAY and finds the idle counter. Throws ShowStartError when there is no
    // display or no XSync IDLETIME counter.
    explicit X11IdleWatch(std::uint32_t timeoutMs);
    ~X11IdleWatch() override;
    X11IdleWatch(const X11IdleWatch&) = delete;
    X11IdleWatch& operator=(const X11IdleWatch&) = delete;

    // Waits until no input came for the timeout (counted from the last RestartCount when that
    // is later); false on a stop signal.
    bool WaitForIdle() override;
    // Waits for input after the idle period WaitForIdle saw (at once when it already came).
    bool WaitForActivity() override;
    bool WaitForActivityOrRelease(const std::function<bool()>& released) override;
    void RestartCount() override;
    // Empty: a lost X connection ends the process through Xlib's fatal-error handler.
    std::string Failure() const override { return {}; }

    // Serves the main context until `pidfd` is readable, a signal came or half a second passed.
    void WaitForChild(int pidfd);
    // The connection, for questions about the desk (the focused window).
    Display* TheDisplay() const { return display_; }

    struct Alarms;

private:
    // The idle counter's value now, in milliseconds.
    std::int64_t IdleTime();
    // Runs GLib's main context until `done()` (asked after every wake); false on a stop signal.
    bool Pump(const std::function<bool()>& done);
    // True once input came after the idle period WaitForIdle saw; arms the activity alarm
    // otherwise.
    bool ActiveAgain();

    Display* display_ = nullptr;
    std::unique_ptr<Alarms> alarms_;
    std::int64_t timeoutMs_;
    std::int64_t countFrom_ = 0;  // the idle time at the last RestartCount (0: count from input)
    std::int64_t idleAt_ = 0;     // the idle time when WaitForIdle last returned
    unsigned source_ = 0;         // the GLib source watching the connection
    unsigned tick_ = 0;           // the half-second tick that sees a stop signal in time
};

}  // namespace drellion
