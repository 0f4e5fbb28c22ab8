// The show's exit rules over the input the quick end's thread sees beside the show's own
// thread: the same keys, clicks and moves end the show there as in the frame loop.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "display/show_input.h"
#include "platform/events.h"

namespace drellion {

// How long Space has to stay down to end the show: the frame loop ends it when it is still
// down after the next frame, about a frame at 60 Hz later.
inline constexpr int SpaceHoldMs = 17;

// What the show's settings say about input.
struct QuickEndInputRules {
    bool ExitOnMouseMove = false;
    bool InputEnds = true;  // false where input ends nothing (a web page)
};

// The exit rules applied to the watched input, event by event.
class QuickEndInput {
public:
    explicit QuickEndInput(QuickEndInputRules rules)
        : inputEnds_(rules.InputEnds), input_(rules.ExitOnMouseMove, rules.InputEnds) {}

    // The loading is over and frames are drawn: moves count from here on. Those made while the
    // show loaded end nothing, as the frame loop drops them.
    void CountMoves() { countMoves_ = true; }
    // Applies `events`, seen at `nowMs`; true once they end the show.
    bool Take(const std::deque<Event>& events, std::int64_t nowMs);
    // True once a Space held since its press has been down for SpaceHoldMs at `nowMs`.
    bool SpaceHeld(std::int64_t nowMs) const;
    // How long from `nowMs` until a Space still down would end the show; `longest` when none is down.
    int MsUntilSpaceHeld(std::int64_t nowMs, int longest) const;

private:
    bool inputEnds_;
    ShowInput input_;
    bool countMoves_ = false;
    std::optional<std::int64_t> spaceDownSince_;
};

}  // namespace drellion
