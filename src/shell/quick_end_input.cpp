// The exit rules over the quick end's input.
#include "shell/quick_end_input.h"

#include <algorithm>

namespace drellion {

bool QuickEndInput::Take(const std::deque<Event>& events, std::int64_t nowMs) {
    for (const Event& event : events) {
        if (event.Kind == EventKind::MouseMove && !countMoves_) continue;
        if (input_.Handle(event) == EventOutcome::LeaveNow) return true;
        if (event.Kind == EventKind::KeyDown && event.Code == VkSpace && !spaceDownSince_) spaceDownSince_ = nowMs;
        if (event.Kind == EventKind::KeyUp && event.Code == VkSpace) spaceDownSince_.reset();
        // A key sets or clears the request itself; a click or the 40th move posts one.
        Event posted;
        while (input_.TakePosted(posted)) input_.Handle(posted);
        if (input_.QuitRequested) return true;
    }
    return SpaceHeld(nowMs);
}

bool QuickEndInput::SpaceHeld(std::int64_t nowMs) const {
    return inputEnds_ && spaceDownSince_ && nowMs - *spaceDownSince_ >= SpaceHoldMs && input_.KeyStates[VkSpace];
}

int QuickEndInput::MsUntilSpaceHeld(std::int64_t nowMs, int longest) const {
    if (!spaceDownSince_) return longest;
    return static_cast<int>(std::clamp<std::int64_t>(*spaceDownSince_ + SpaceHoldMs - nowMs, 0, longest));
}

}  // namespace drellion
