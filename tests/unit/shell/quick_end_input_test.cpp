// The exit rules over the quick end's input: what the frame loop ends on ends the show here
// too, moves count only once frames are drawn, and Space only when it is held.
#include "shell/quick_end_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drellion {
namespace {

// The third field tells whether Alt was down. Left out, it is false, so F10 below stands for the
// key pressed alone.
Event Key(EventKind kind, int code, bool alt = false) {
    return {kind, code, alt};
}

TEST(QuickEndInput, KeysAndClicksEndTheShowAsTheFrameLoopDoes) {
    struct Case {
        std::string Name;
        std::deque<Event> Events;
        bool Ends;
    };
    // Alt+x and Alt+s have the same shape, a system key and then its character, yet only the s
    // ends the show. The tapped Space has its press and release in one batch, so it is no longer
    // down when the batch is done.
    const std::vector<Case> cases = {
        {"a letter", {Key(EventKind::KeyDown, 'A')}, true},
        {"Escape", {Key(EventKind::KeyDown, 0x1B)}, true},
        {"a click", {{EventKind::ButtonDown}}, true},
        {"a wheel turn", {{EventKind::Wheel}}, true},
        {"Alt alone", {Key(EventKind::SysKeyDown, VkMenu, true)}, false},
        {"F10", {Key(EventKind::SysKeyDown, VkF10)}, false},
        {"Alt+x", {Key(EventKind::SysKeyDown, 'X', true), Key(EventKind::SysChar, 'x', true)}, false},
        {"Alt+F4", {Key(EventKind::SysKeyDown, VkF4, true)}, true},
        {"Alt+s", {Key(EventKind::SysKeyDown, 'S', true), Key(EventKind::SysChar, 's', true)}, true},
        {"a key let go", {Key(EventKind::KeyUp, 'A')}, false},
        {"a Space tapped", {Key(EventKind::KeyDown, VkSpace), Key(EventKind::KeyUp, VkSpace)}, false},
    };
    for (const Case& c : cases) {
        // Take keeps state between calls, so each row gets an input of its own.
        QuickEndInput input({});
        EXPECT_EQ(input.Take(c.Events, 1000), c.Ends) << c.Name;
    }
    // The first flag rules mouse moves, the second keys and clicks. Alt+F4 obeys neither.
    QuickEndInput web({false, false});
    EXPECT_FALSE(web.Take({Key(EventKind::KeyDown, 'A'), {EventKind::ButtonDown}}, 0)) << "where input ends nothing";
    EXPECT_TRUE(web.Take({Key(EventKind::SysKeyDown, VkF4, true)}, 0)) << "Alt+F4 still does";
}

TEST(QuickEndInput, ASpaceEndsTheShowOnceHeldAFramesTime) {
    QuickEndInput input({});
    EXPECT_FALSE(input.Take({Key(EventKind::KeyDown, VkSpace)}, 1000));
    EXPECT_EQ(input.MsUntilSpaceHeld(1005, 50), SpaceHoldMs - 5);
    // Had this repeat restarted the hold, the next call would see only 1 ms of it and return
    // false. That call brings no events: time alone completes the hold.
    EXPECT_FALSE(input.Take({Key(EventKind::KeyDown, VkSpace)}, 1000 + SpaceHoldMs - 1)) << "a repeat starts no new hold";
    EXPECT_TRUE(input.Take({}, 1000 + SpaceHoldMs));
    // At 3 ms past the hold the wait is 0, not -3.
    EXPECT_EQ(input.MsUntilSpaceHeld(1000 + SpaceHoldMs + 3, 50), 0);

    QuickEndInput released({});
    EXPECT_FALSE(released.Take({Key(EventKind::KeyDown, VkSpace)}, 0));
    EXPECT_FALSE(released.Take({Key(EventKind::KeyUp, VkSpace)}, 5));
    EXPECT_FALSE(released.Take({}, 500)) << "a tap let go before its frame";
    // With no Space down, the 50 passed in comes back unchanged.
    EXPECT_EQ(released.MsUntilSpaceHeld(500, 50), 50);
}

TEST(QuickEndInput, MovesCountOnlyWhileFramesAreDrawnAndOnlyWhenTheSettingSaysSo) {
    const std::deque<Event> thirtyNine(MouseMovesToExit - 1, Event{EventKind::MouseMove});
    QuickEndInput on({true, true});
    EXPECT_FALSE(on.Take(std::deque<Event>(100, Event{EventKind::MouseMove}), 0)) << "moves while loading are dropped";
    on.CountMoves();
    // Had the 100 earlier moves been kept, these 39 would already end the show.
    EXPECT_FALSE(on.Take(thirtyNine, 0));
    EXPECT_TRUE(on.Take({{EventKind::MouseMove}}, 0)) << "the 40th move";

    QuickEndInput off({false, true});
    off.CountMoves();
    EXPECT_FALSE(off.Take(std::deque<Event>(100, Event{EventKind::MouseMove}), 0));
}

}  // namespace
}  // namespace drellion
