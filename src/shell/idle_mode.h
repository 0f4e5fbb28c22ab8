// "--idle MINUTES": the show starts by itself after that much idle time and ends on input, then
// the next idle period is awaited. The window system says when the user is idle; locking stays
// the desktop's business.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace drellion {

// Where the user's idle time comes from.
class IdleSource {
public:
    virtual ~IdleSource() = default;
    // Waits until the user has been idle for the timeout; false when the mode has to end (a
    // stop signal, the display gone).
    virtual bool WaitForIdle() = 0;
    // Waits until the user is active again; false when the mode has to end.
    virtual bool WaitForActivity() = 0;
    // After a wait returned false: why the mode cannot go on, as one line (the compositor or
    // X server went away), or empty for a stop that ends it cleanly.
    virtual std::string Failure() const = 0;
    // Waits until the user is active again or `released()` is true (asked whenever the wait
    // wakes, and at least every few seconds); false when the mode has to end. A source whose
    // window system withholds idle notices itself while idling is inhibited never needs more
    // than WaitForActivity.
    virtual bool WaitForActivityOrRelease(const std::function<bool()>& released) {
        (void)released;
        return WaitForActivity();
    }
    // Counts the idle period afresh from now on, as if the user had just been active.
    virtual void RestartCount() {}
};

// What keeps a show from starting although the user is idle: a film's or a slide show's
// inhibitor, a full-screen window in front.
class IdleInhibition {
public:
    virtual ~IdleInhibition() = default;
    // True while something asks that no show start.
    virtual bool Inhibited() = 0;
};

// The longest idle time the mode takes: a day.
inline constexpr double MaxIdleMinutes = 1440;

// True for exactly "--idle MINUTES".
bool IsIdleLaunch(const std::vector<std::string>& arguments);

// MINUTES as milliseconds: a decimal number above 0 and at most a day ("5", "0.5"); nothing
// for any other text.
std::optional<std::uint32_t> ParseIdleMinutes(std::string_view text);

// Runs a show (`runShow` returns its exit code) each time the user has been idle, until the
// source says to end (exit code 0; 1 after `report` got its failure, so that a supervisor
// starts the mode again) or a show fails (its exit code). While `inhibition` (when given)
// holds at the end of an idle period, no show starts: the mode waits for the user or for the
// inhibition to end, and then counts a whole idle period again.
int RunIdleMode(IdleSource& idle, const std::function<int()>& runShow,
                const std::function<void(const std::string&)>& report, IdleInhibition* inhibition = nullptr);

}  // namespace drellion
