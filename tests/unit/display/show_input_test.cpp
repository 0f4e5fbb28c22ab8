// The exit rules: keys, Space after a frame, Alt combinations, clicks, and mouse moves.
#include "display/show_input.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

// Feeds events, then the posted ones, the way the frame loop does; true when the loop ends.
bool Ends(ShowInput& input, std::vector<Event> events) {
    // Posted events are drained after each event because the limit on mouse moves does not end the
    // show directly: it posts a Quit, which takes effect only once it is taken and handled.
    // AfterFrame is never called here, so a held Space cannot end this loop.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (input.Handle(events[i]) == EventOutcome::LeaveNow) return true;
        if (input.QuitRequested) return true;
        Event posted;
        while (input.TakePosted(posted)) {
            input.Handle(posted);
            if (input.QuitRequested) return true;
        }
    }
    return false;
}

// Each row gives the events, the mouse setting and whether the loop should end. The two Alt+S rows
// share the same key-down and differ only in the character, so it is the lower-case 's' that ends
// the show and not the key. The rows with 39 and 40 moves mark the limit from both sides.
TEST(ShowInput, KeysClicksAndAltCombinations) {
    struct Case {
        const char* What;
        std::vector<Event> Events;
        bool ExitOnMouseMove;
        bool Ends;
    };
    const Case cases[] = {
        {"a letter", {{EventKind::KeyDown, 'A'}}, false, true},
        {"Escape", {{EventKind::KeyDown, 0x1B}}, false, true},
        {"Enter", {{EventKind::KeyDown, VkReturn}}, false, true},
        {"a key release alone", {{EventKind::KeyUp, 'A'}}, false, false},
        {"Space at once", {{EventKind::KeyDown, VkSpace}}, false, false},
        {"left, right or middle button", {{EventKind::ButtonDown}}, false, true},
        {"a wheel turn", {{EventKind::Wheel}}, false, true},
        {"Alt+F4", {{EventKind::SysKeyDown, VkF4, true}}, false, true},
        {"Alt+s", {{EventKind::SysKeyDown, 'S', true}, {EventKind::SysChar, 's', true}}, false, true},
        {"Alt+S (capital)", {{EventKind::SysKeyDown, 'S', true}, {EventKind::SysChar, 'S', true}}, false, false},
        {"Alt alone", {{EventKind::SysKeyDown, VkMenu, true}}, false, false},
        {"F10", {{EventKind::SysKeyDown, VkF10}}, false, false},
        {"F4 without Alt", {{EventKind::KeyDown, VkF4}}, false, true},
        {"a close request", {{EventKind::Close}}, false, true},
        {"mouse moves with the setting off", std::vector<Event>(100, {EventKind::MouseMove}), false, false},
        {"39 mouse moves", std::vector<Event>(39, {EventKind::MouseMove}), true, false},
        {"40 mouse moves", std::vector<Event>(40, {EventKind::MouseMove}), true, true},
    };
    for (const Case& c : cases) {
        ShowInput input(c.ExitOnMouseMove);
        EXPECT_EQ(Ends(input, c.Events), c.Ends) << c.What;
    }
}

// The second constructor argument turns off ending by input. Key, click, wheel and mouse events
// then leave the show running, while a close request still ends it, so the host can always stop
// the show.
TEST(ShowInput, InAWebPageInputEndsNothingButACloseDoes) {
    struct Case {
        const char* What;
        std::vector<Event> Events;
        bool Ends;
    };
    const Case cases[] = {
        {"a letter", {{EventKind::KeyDown, 'A'}}, false},
        {"Escape", {{EventKind::KeyDown, 0x1B}}, false},
        {"a click", {{EventKind::ButtonDown}}, false},
        {"a wheel turn", {{EventKind::Wheel}}, false},
        {"40 mouse moves with the setting on", std::vector<Event>(40, {EventKind::MouseMove}), false},
        {"a close request", {{EventKind::Close}}, true},
    };
    for (const Case& c : cases) {
        // The mouse setting is on here, which shows that the second argument overrides it.
        ShowInput input(true, false);
        EXPECT_EQ(Ends(input, c.Events), c.Ends) << c.What;
    }
    ShowInput held(false, false);
    held.Handle({EventKind::KeyDown, VkSpace});
    held.AfterFrame();
    EXPECT_FALSE(held.QuitRequested) << "Space held over a frame";
    EXPECT_TRUE(held.KeyStates[VkSpace]) << "keys are still tracked";
}

// Space is judged in AfterFrame by whether it is still down, not when it is pressed. A press and
// release between two frames therefore goes unnoticed.
TEST(ShowInput, SpaceEndsTheShowOnlyIfStillDownAfterAFrame) {
    ShowInput held(false);
    held.Handle({EventKind::KeyDown, VkSpace});
    EXPECT_FALSE(held.QuitRequested);
    held.AfterFrame();
    EXPECT_TRUE(held.QuitRequested);

    ShowInput tapped(false);
    tapped.Handle({EventKind::KeyDown, VkSpace});
    tapped.Handle({EventKind::KeyUp, VkSpace});
    tapped.AfterFrame();
    EXPECT_FALSE(tapped.QuitRequested);
}

// Other events do not reset the count: after 39 moves a key release comes in between, and the next
// move is still the 40th and posts the Quit.
TEST(ShowInput, TheMouseMoveCountIsCumulative) {
    ShowInput input(true);
    for (int i = 0; i < 39; ++i) input.Handle({EventKind::MouseMove});
    Event posted;
    // Nothing may be waiting at 39 moves; otherwise the event taken below could have been posted
    // too early.
    EXPECT_FALSE(input.TakePosted(posted));
    input.Handle({EventKind::KeyUp, 'A'});
    input.Handle({EventKind::MouseMove});
    ASSERT_TRUE(input.TakePosted(posted));
    EXPECT_EQ(posted.Kind, EventKind::Quit);
}

}  // namespace
}  // namespace drellion
