// The show's exit rules, applied event by event.
#include "display/show_input.h"

namespace drellion {

EventOutcome ShowInput::Handle(const Event& event) {
    // Tested before the switch and without asking `inputEnds_`, so it works in a web page too. The
    // three excluded kinds go to their own cases even when their code equals VkF4.
    if (event.Code == VkF4 && event.AltDown && event.Kind != EventKind::MouseMove &&
        event.Kind != EventKind::Size && event.Kind != EventKind::DisplayChange) {
        return EventOutcome::LeaveNow;
    }
    switch (event.Kind) {
    case EventKind::Close:
    case EventKind::Quit:
        QuitRequested = true;
        break;
    case EventKind::KeyDown:
        // The mask keeps the index inside the 256 entries: code 0x120 lands on 0x20.
        KeyStates[static_cast<std::size_t>(event.Code & 0xFF)] = true;
        QuitRequested = inputEnds_ && event.Code != VkSpace;
        break;
    case EventKind::KeyUp:
        KeyStates[static_cast<std::size_t>(event.Code & 0xFF)] = false;
        break;
    case EventKind::MouseMove:
        // Moves are counted only while both settings are on. The 40th posts a Quit, which takes
        // effect once the event from TakePosted comes back through Handle.
        if (inputEnds_ && exitOnMouseMove_ && ++MouseMoveCount >= MouseMovesToExit) posted_.push_back({EventKind::Quit});
        break;
    case EventKind::ButtonDown:
    case EventKind::Wheel:
        if (inputEnds_) posted_.push_back({EventKind::Quit});
        break;
    case EventKind::Size:
        return EventOutcome::Resize;
    case EventKind::DisplayChange:
        return EventOutcome::Relayout;
    case EventKind::SysKeyDown:
    case EventKind::SysChar:
        break;  // Alt alone, F10 and other Alt combinations do not end the show
    }
    return EventOutcome::Continue;
}

bool ShowInput::TakePosted(Event& event) {
    if (posted_.empty()) return false;
    event = posted_.front();
    posted_.pop_front();
    return true;
}

void ShowInput::AfterFrame() {
    // Handle lets a Space press pass, so the key table decides here: Space released before this
    // call does not end the show.
    if (inputEnds_ && KeyStates[VkSpace]) QuitRequested = true;
}

}  // namespace drellion
