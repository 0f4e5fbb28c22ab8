// Runs the rows of the timer chain: one handler for every wait and every ramp.
#include "tunnel/stage_chain.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace drellion {

// Registers one timer per row and runs them all through OnTimer, which finds its row by index.
// Next names are resolved in a second pass, because rows lead to later rows and the last may lead
// back to the first. The callbacks capture this, so the chain must not move while the scheduler
// can call them.
StageChain::StageChain(Scheduler& scheduler, RandomSource& random, std::vector<Stage> stages)
    : scheduler_(scheduler), random_(random) {
    links_.reserve(stages.size());
    for (Stage& stage : stages) {
        const std::size_t index = links_.size();
        const TimerId self = scheduler_.Add(stage.Timer, stage.IntervalMs, [this, index] { OnTimer(index); });
        links_.push_back(Link{std::move(stage), self, -1});
    }
    for (Link& link : links_) link.Next = Find(link.Row.Next);
}

TimerId StageChain::Timer(std::string_view name) const {
    for (const Link& link : links_) {
        if (link.Row.Timer == name) return link.Self;
    }
    throw std::logic_error("no stage " + std::string(name));
}

// Searches the whole scheduler, so Next may name a timer outside the chain, provided it is already
// registered.
TimerId StageChain::Find(std::string_view name) const {
    for (TimerId id = 0; id < scheduler_.Count(); ++id) {
        if (scheduler_.Name(id) == name) return id;
    }
    throw std::logic_error("no timer " + std::string(name));
}

void StageChain::OnTimer(std::size_t index) {
    const Link& link = links_[index];
    const Stage& row = link.Row;
    if (row.Handler) {
        row.Handler();
        return;
    }
    if (row.IsWait()) {
        scheduler_.Disable(link.Self);
        // Prepared before Next is enabled, so the ramp's first tick sees the new step and a
        // cleared mark.
        if (row.Prepares != nullptr) *row.Prepares = row.PreparedTo.Take(random_);
        if (row.Clears != nullptr) *row.Clears = false;
        scheduler_.Enable(link.Next);
        return;
    }
    float& value = *row.Variable;
    value = row.By.Apply(value);
    if (row.Turning) {
        const Turn& turn = *row.Turning;
        // Far_Param_Timer_02 starts below its 0.9 end bound, so without the mark it would end on
        // its first tick.
        if (value >= turn.At) {
            *row.By.Working = turn.NewStep.Take(random_);
            if (turn.Mark != nullptr) *turn.Mark = true;
        }
        // A marked ramp ends only after it has turned.
        if (turn.Mark != nullptr && !*turn.Mark) return;
    }
    if (!row.Until.Reached(value, random_)) return;
    // Replaces the overshoot before AtEnd runs.
    if (row.EndsAt) value = row.EndsAt->Take(random_);
    if (row.AtEnd) row.AtEnd();
    scheduler_.Disable(link.Self);
    scheduler_.Arm(link.Next, row.NextAfter.Take(random_));
}

}  // namespace drellion
