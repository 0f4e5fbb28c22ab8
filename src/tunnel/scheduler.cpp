// The timer scheduler of the show.
#include "tunnel/scheduler.h"

#include <algorithm>

namespace drellion {

// Keeps the timers in a vector whose index is the TimerId; none is removed, so ids stay valid, and
// they are not range-checked. Nothing fires by itself: RunDue reads the clock, runs the due
// message timers, then gives each enabled frame-paced timer its elapsed time. Handlers may enable,
// disable or arm timers, but must not add any, since RunDue holds references into the vector while
// they run.
TimerId Scheduler::Add(std::string name, int intervalMs, std::function<void()> handler) {
    Timer timer;
    timer.Name = std::move(name);
    timer.IntervalMs = intervalMs;
    timer.OnTick = std::move(handler);
    timers_.push_back(std::move(timer));
    return static_cast<TimerId>(timers_.size() - 1);
}

TimerId Scheduler::AddFramePaced(std::string name, int intervalMs, std::function<void(double)> handler) {
    Timer timer;
    timer.Name = std::move(name);
    timer.IntervalMs = intervalMs;
    timer.FramePaced = true;
    timer.OnTicks = std::move(handler);
    timers_.push_back(std::move(timer));
    return static_cast<TimerId>(timers_.size() - 1);
}

void Scheduler::Restart(Timer& timer) {
    const std::int64_t now = clock_.NowMs();
    timer.DueMs = now + Effective(timer.IntervalMs);
    // Resetting this as well keeps the time a frame-paced timer spent disabled from counting as
    // ticks.
    timer.LastMs = now;
}

void Scheduler::SetInterval(TimerId id, int intervalMs) {
    Timer& timer = timers_[static_cast<std::size_t>(id)];
    timer.IntervalMs = intervalMs;
    if (timer.Enabled) Restart(timer);
}

void Scheduler::Enable(TimerId id) {
    Timer& timer = timers_[static_cast<std::size_t>(id)];
    // A running countdown is left alone, so repeated calls cannot postpone a tick; Arm is the call
    // that restarts it.
    if (timer.Enabled) return;
    timer.Enabled = true;
    Restart(timer);
}

void Scheduler::Disable(TimerId id) {
    timers_[static_cast<std::size_t>(id)].Enabled = false;
}

void Scheduler::Arm(TimerId id, int intervalMs) {
    Timer& timer = timers_[static_cast<std::size_t>(id)];
    timer.IntervalMs = intervalMs;
    timer.Enabled = true;
    Restart(timer);
}

void Scheduler::RunDue(double maxFrameTicks) {
    const std::int64_t now = clock_.NowMs();
    // Message timers due now, earliest first; ties keep the order of creation.
    std::vector<std::pair<std::int64_t, TimerId>> due;
    // The list is complete before any handler runs, so a message timer armed by a handler waits
    // for a later pass.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        const Timer& timer = timers_[i];
        if (timer.Enabled && !timer.FramePaced && timer.DueMs <= now) due.emplace_back(timer.DueMs, static_cast<TimerId>(i));
    }
    std::stable_sort(due.begin(), due.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [dueMs, id] : due) {
        Timer& timer = timers_[static_cast<std::size_t>(id)];
        // An earlier handler of this pass may have disabled or re-armed it.
        if (!timer.Enabled || timer.DueMs != dueMs) continue;
        const int period = Effective(timer.IntervalMs);
        timer.DueMs += period;
        // With a period of 100 due at 1000, a pass at 1030 sets 1100 and keeps the rhythm; one at
        // 1250 finds 1100 past and sets 1350. This comes before the handler so that its own
        // Disable or Arm has the last word.
        if (timer.DueMs <= now) timer.DueMs = now + period;
        timer.OnTick();
    }
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        Timer& timer = timers_[i];
        if (!timer.Enabled || !timer.FramePaced) continue;
        const double elapsed = static_cast<double>(now - timer.LastMs) / Effective(timer.IntervalMs);
        const double ticks = std::min(elapsed, maxFrameTicks);
        // Set to now even when the cap applied, so the excess is dropped: 500 ms at an interval of
        // 20 is 25 ticks, of which 10 are taken by default.
        timer.LastMs = now;
        // A timer enabled by a handler earlier in this pass has no time behind it yet and is
        // skipped.
        if (ticks > 0) timer.OnTicks(ticks);
    }
}

std::int64_t Scheduler::MsUntilNextDue() const {
    return MsUntilNext(true);
}

std::int64_t Scheduler::MsUntilNextMessageTimer() const {
    return MsUntilNext(false);
}

std::int64_t Scheduler::MsUntilNext(bool framePacedToo) const {
    const std::int64_t now = clock_.NowMs();
    std::int64_t next = std::numeric_limits<std::int64_t>::max();
    for (const Timer& timer : timers_) {
        if (!timer.Enabled || (timer.FramePaced && !framePacedToo)) continue;
        const std::int64_t at = timer.FramePaced ? timer.LastMs + Effective(timer.IntervalMs) : timer.DueMs;
        // An overdue timer counts as 0, never as a negative wait.
        next = std::min(next, std::max<std::int64_t>(at - now, 0));
    }
    return next;
}

}  // namespace drellion
