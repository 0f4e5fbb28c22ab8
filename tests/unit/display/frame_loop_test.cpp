// The frame loop on the fake clock: the cap at the refresh rate when swaps do not wait, the
// FPS figure, and how events end the loop.
#include "display/frame_loop.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/null/null_platform.h"

namespace drellion {
namespace {

// A null show, its scheduler and input, and a loop over them.
struct LoopFixture {
    test::CallLog Log;
    test::NullDisplayState Display;
    test::FakeClock Clock;
    test::NullShowPlatform Show{Log, Display, Clock};
    Scheduler Timers{Clock};
    ShowInput Input{false};
    FrameLoop Loop{Show, Clock, Timers, Input};
    int Draws = 0;
    std::vector<std::pair<int, int>> Sizes;

    // Runs the loop with the given pacing until the show ends.
    void Run(const FramePacing& pacing) {
        Loop.Run(pacing, {[this](int w, int h) { Sizes.emplace_back(w, h); }, [this](int) { ++Draws; }});
    }
};

TEST(FrameLoop, CapsAtTheRefreshRateWhenSwapsDoNotWaitAndCountsFramesPerSecond) {
    struct Case {
        const char* Name;
        FramePacing Pacing;
        int FrameCostMs;
        int Frames;
        int Fps;                     // the figure after the second whole second
        std::int64_t WaitedPerFrame;
    };
    const Case cases[] = {
        {"capped at 50 Hz", {false, 50}, 5, 120, 50, 15},
        {"slower than the display: no wait", {false, 50}, 30, 70, 33, 0},
        {"vertical sync paces the swaps", {true, 60}, 16, 130, 62, 0},
    };
    for (const Case& c : cases) {
        LoopFixture loop;
        loop.Show.FrameCostMs = c.FrameCostMs;
        loop.Show.MaxFrames = c.Frames;
        loop.Show.EventsAfterFrame = 0;
        loop.Run(c.Pacing);
        EXPECT_EQ(loop.Draws, c.Frames) << c.Name;
        EXPECT_EQ(loop.Loop.FramesDrawn(), c.Frames) << c.Name;
        EXPECT_EQ(loop.Show.WaitedMs, c.WaitedPerFrame * c.Frames) << c.Name;
        EXPECT_EQ(loop.Loop.FPS_Value(), c.Fps) << c.Name;
    }
}

TEST(FrameLoop, EventsEndTheLoopByTheExitRules) {
    struct Case {
        const char* Name;
        std::vector<Event> Script;
        int FramesAfterTheEvents;  // frames drawn after the events arrived
    };
    Event altF4{EventKind::SysKeyDown, VkF4};
    altF4.AltDown = true;
    const Case cases[] = {
        {"a key ends the loop before the next frame", {{EventKind::KeyDown, 'A'}}, 0},
        {"Alt+F4 leaves at once", {altF4, {EventKind::Size, 0, false, 800, 600}}, 0},
        {"a click posts a quit that is taken next", {{EventKind::ButtonDown}}, 0},
        {"Space held ends the loop after its frame", {{EventKind::KeyDown, VkSpace}}, 1},
        {"a resize reaches the show and the loop goes on", {{EventKind::Size, 0, false, 800, 600}}, 47},
    };
    for (const Case& c : cases) {
        LoopFixture loop;
        loop.Show.EventsAfterFrame = 3;
        loop.Show.MaxFrames = 50;
        for (const Event& event : c.Script) loop.Show.Script.push_back(event);
        loop.Run({true, 60});
        EXPECT_EQ(loop.Draws, 3 + c.FramesAfterTheEvents) << c.Name;
        const bool resized = c.FramesAfterTheEvents == 47;
        EXPECT_EQ(loop.Sizes.size(), resized ? 1u : 0u) << c.Name;
    }
}

TEST(FrameLoop, InputMadeWhileTheLoadingScreenWasUpIsDropped) {
    // Everything waiting when the loop starts: keys, clicks, wheel turns and moves end nothing
    // and count no move; a resize still reaches the show.
    Event altKey{EventKind::SysKeyDown, 'X'};
    altKey.AltDown = true;
    const std::vector<Event> waiting = {{EventKind::KeyDown, 'A'}, {EventKind::KeyUp, 'A'}, {EventKind::ButtonDown},
                                        {EventKind::Wheel},        altKey,                    {EventKind::Size, 0, false, 640, 480}};
    LoopFixture loop;
    loop.Input = ShowInput(true);  // mouse moves end the show after 40
    loop.Show.EventsAfterFrame = 0;
    loop.Show.MaxFrames = 20;
    for (const Event& event : waiting) loop.Show.Script.push_back(event);
    for (int i = 0; i < MouseMovesToExit; ++i) loop.Show.Script.push_back({EventKind::MouseMove});
    loop.Run({true, 60});
    EXPECT_EQ(loop.Draws, 20) << "the loop ran until the scripted close";
    EXPECT_EQ(loop.Input.MouseMoveCount, 0);
    EXPECT_EQ(loop.Sizes, (std::vector<std::pair<int, int>>{{640, 480}}));
}

}  // namespace
}  // namespace drellion
