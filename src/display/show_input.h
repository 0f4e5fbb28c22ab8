// The exit rules of the show: which keys, clicks and moves end it, and the key table.
#pragma once

#include <array>
#include <deque>

#include "platform/events.h"

namespace drellion {

// What the frame loop must do after one event.
enum class EventOutcome {
    Continue,
    LeaveNow,  // Alt+F4 (or any code 0x73 with Alt down): the loop ends at once
    Resize,    // the window changed size
    Relayout,  // the desk's monitors changed
};

// The show's input state: key table, quit flag, mouse-move count, and the queue of events
// the show posts to itself.
class ShowInput {
public:
    // `inputEnds` false (a show in a web page, which the user leaves by leaving the page):
    // keys, clicks, the wheel and moves end nothing; only a close or Alt+F4 does.
    explicit ShowInput(bool exitOnMouseMove, bool inputEnds = true)
        : exitOnMouseMove_(exitOnMouseMove), inputEnds_(inputEnds) {}

    // Applies one event to the state; `Quit` events posted by the rules go to the back of
    // the queue and are taken as the next events.
    EventOutcome Handle(const Event& event);
    // Takes the next posted event, if any.
    bool TakePosted(Event& event);
    // After each frame: Space still down ends the show.
    void AfterFrame();

    bool QuitRequested = false;
    std::array<bool, 256> KeyStates{};
    int MouseMoveCount = 0;

private:
    bool exitOnMouseMove_;
    bool inputEnds_;
    std::deque<Event> posted_;
};

// The mouse-move message that ends the show when the setting is on.
inline constexpr int MouseMovesToExit = 40;

}  // namespace drellion
