// The one interpreter of the show's timer chain: registers a timer per stage row and runs each
// tick the way its row says (waits prepare and enable their ramp, ramps step to their bound).
#pragma once

#include <string_view>
#include <vector>

#include "tunnel/random_source.h"
#include "tunnel/scheduler.h"
#include "tunnel/stage.h"

namespace drellion {

// The stages of the chain with their timers, in the order they were registered.
class StageChain {
public:
    // A stage and the timers it runs as and leads to.
    struct Link {
        Stage Row;
        TimerId Self = -1;
        TimerId Next = -1;
    };

    // Registers one timer per stage, in order, and links each stage to the timer it names
    // as next (a stage of this chain or a timer registered on `scheduler` before).
    StageChain(Scheduler& scheduler, RandomSource& random, std::vector<Stage> stages);
    StageChain(const StageChain&) = delete;
    StageChain& operator=(const StageChain&) = delete;

    // The timer of the stage named `name`; throws when no stage has that name.
    TimerId Timer(std::string_view name) const;
    // The stages in chain order.
    const std::vector<Link>& Links() const { return links_; }

private:
    // Runs one tick of the stage at `index`.
    void OnTimer(std::size_t index);
    // The timer named `name` on the scheduler; throws when there is none.
    TimerId Find(std::string_view name) const;

    Scheduler& scheduler_;
    RandomSource& random_;
    std::vector<Link> links_;
};

}  // namespace drellion
