// Message-style timers on the main thread: interval, enabled flag, arming, one-shot waits by
// self-disabling, a 10 ms floor, and frame-paced timers that take fractional ticks.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace drellion {

using TimerId = int;

// The shortest period of a message timer, as on Windows.
inline constexpr int TimerFloorMs = 10;
// A frame-paced timer takes at most this many ticks per frame, so a stall does not jump.
inline constexpr double MaxFrameTicks = 10.0;
// No cap: frame-paced timers take all the time since their last run, where no frame shows a
// jump (the display asleep).
inline constexpr double AllFrameTicks = std::numeric_limits<double>::infinity();

// Runs the handlers of due timers when asked; all timers start disabled.
class Scheduler {
public:
    explicit Scheduler(const Clock& clock) : clock_(clock) {}

    // Adds a timer that calls `handler` once per elapsed interval.
    TimerId Add(std::string name, int intervalMs, std::function<void()> handler);
    // Adds a timer that runs once per RunDue with the elapsed time in (fractional) ticks of
    // its interval, so motion follows the frames smoothly at any refresh rate.
    TimerId AddFramePaced(std::string name, int intervalMs, std::function<void(double ticks)> handler);

    // Sets the interval; on an enabled timer the countdown restarts.
    void SetInterval(TimerId id, int intervalMs);
    // Enables the timer; the countdown starts now unless it was already running.
    void Enable(TimerId id);
    // Disables the timer.
    void Disable(TimerId id);
    // Sets the interval and enables the timer with a fresh countdown.
    void Arm(TimerId id, int intervalMs);

    // Whether the timer is enabled.
    bool IsEnabled(TimerId id) const { return timers_[static_cast<std::size_t>(id)].Enabled; }
    // The interval as set.
    int Interval(TimerId id) const { return timers_[static_cast<std::size_t>(id)].IntervalMs; }
    // The timer's name.
    const std::string& Name(TimerId id) const { return timers_[static_cast<std::size_t>(id)].Name; }
    // Number of timers.
    int Count() const { return static_cast<int>(timers_.size()); }

    // Runs every due timer once, earliest due first; a timer that fell more than one period
    // behind fires once and skips the missed ticks, as coalesced timer messages do. Frame-paced
    // timers take at most `maxFrameTicks` ticks.
    void RunDue(double maxFrameTicks = MaxFrameTicks);
    // Milliseconds until the next timer is due (0 when one is due now, a large value when
    // no timer is enabled).
    std::int64_t MsUntilNextDue() const;
    // The same for message timers alone: frame-paced ones take whatever time passed whenever
    // they run, so they never need a wake-up of their own.
    std::int64_t MsUntilNextMessageTimer() const;

private:
    struct Timer {
        std::string Name;
        int IntervalMs = 0;
        bool Enabled = false;
        bool FramePaced = false;
        std::int64_t DueMs = 0;    // message timers: when the next tick is due
        std::int64_t LastMs = 0;   // frame-paced timers: when ticks were last taken
        std::function<void()> OnTick;
        std::function<void(double)> OnTicks;
    };
    // The interval with the floor applied.
    static int Effective(int intervalMs) { return intervalMs < TimerFloorMs ? TimerFloorMs : intervalMs; }
    // Starts a fresh countdown from now.
    void Restart(Timer& timer);
    // Milliseconds until the next enabled timer is due, frame-paced ones counted or not.
    std::int64_t MsUntilNext(bool framePacedToo) const;

    const Clock& clock_;
    std::vector<Timer> timers_;
};

}  // namespace drellion
