// The frame loop on the fake clock: the cap at the refresh rate when swaps do not wait, the
// FPS figure, and how events end the loop.
#include "display/frame_loop.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    int Relayouts = 0;

    // Runs the loop with the given pacing until the show ends: in one call, or `byPasses`
    // one pass at a time as a browser's animation callback does.
    void Run(const FramePacing& pacing, bool byPasses = false) {
        const FrameSteps steps{[this](int w, int h) { Sizes.emplace_back(w, h); }, [this](int) { ++Draws; },
                               [this] { ++Relayouts; }};
        if (!byPasses) {
            Loop.Run(pacing, steps);
            return;
        }
        Loop.Begin(pacing);
        while (Loop.RunPass(steps)) ++Passes;
        ++Passes;
    }
    int Passes = 0;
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
        for (const bool byPasses : {false, true}) {
            LoopFixture loop;
            loop.Show.FrameCostMs = c.FrameCostMs;
            loop.Show.MaxFrames = c.Frames;
            loop.Show.EventsAfterFrame = 0;
            loop.Run(c.Pacing, byPasses);
            const std::string name = std::string(c.Name) + (byPasses ? ", one pass at a time" : "");
            EXPECT_EQ(loop.Draws, c.Frames) << name;
            EXPECT_EQ(loop.Loop.FramesDrawn(), c.Frames) << name;
            EXPECT_EQ(loop.Show.WaitedMs, c.WaitedPerFrame * c.Frames) << name;
            EXPECT_EQ(loop.Loop.FPS_Value(), c.Fps) << name;
            // The last pass sees the close and draws nothing.
            if (byPasses) {
                EXPECT_EQ(loop.Passes, c.Frames + 1) << name;
            }
        }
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
        {"monitors that changed reach the show and the loop goes on", {{EventKind::DisplayChange}}, 47},
    };
    for (const Case& c : cases) {
        LoopFixture loop;
        loop.Show.EventsAfterFrame = 3;
        loop.Show.MaxFrames = 50;
        for (const Event& event : c.Script) loop.Show.Script.push_back(event);
        loop.Run({true, 60});
        EXPECT_EQ(loop.Draws, 3 + c.FramesAfterTheEvents) << c.Name;
        const bool goesOn = c.FramesAfterTheEvents == 47;
        const bool relaid = c.Script.back().Kind == EventKind::DisplayChange;
        EXPECT_EQ(loop.Sizes.size(), goesOn && !relaid ? 1u : 0u) << c.Name;
        EXPECT_EQ(loop.Relayouts, goesOn && relaid ? 1 : 0) << c.Name;
    }
}

TEST(FrameLoop, MovesMadeWhileTheLoadingScreenWasUpAreDroppedKeysAndClicksEndTheShow) {
    // Everything waiting when the loop starts: moves count toward no exit, an Alt combination
    // ends nothing, a resize still reaches the show; a key, a click or a wheel turn ends it
    // before the first frame.
    Event altKey{EventKind::SysKeyDown, 'X'};
    altKey.AltDown = true;
    const struct {
        const char* Name;
        std::vector<Event> Waiting;
        int Draws;
    } cases[] = {
        {"moves, Alt+X, a resize", {altKey, {EventKind::KeyUp, 'A'}, {EventKind::Size, 0, false, 640, 480}}, 20},
        {"a key", {{EventKind::KeyDown, 'A'}}, 0},
        {"a click", {{EventKind::ButtonDown}}, 0},
        {"a wheel turn", {{EventKind::Wheel}}, 0},
    };
    for (const auto& c : cases) {
        LoopFixture loop;
        loop.Input = ShowInput(true);  // mouse moves end the show after 40
        loop.Show.EventsAfterFrame = 0;
        loop.Show.MaxFrames = 20;
        for (int i = 0; i < MouseMovesToExit; ++i) loop.Show.Script.push_back({EventKind::MouseMove});
        for (const Event& event : c.Waiting) loop.Show.Script.push_back(event);
        loop.Run({true, 60});
        EXPECT_EQ(loop.Draws, c.Draws) << c.Name;
        EXPECT_EQ(loop.Input.MouseMoveCount, 0) << c.Name;
        if (c.Draws > 0) {
            EXPECT_EQ(loop.Sizes, (std::vector<std::pair<int, int>>{{640, 480}})) << c.Name;
        }
    }
}

// The display sleeps from `SleepsAtMs` to `WakesAtMs` on the fake clock (which starts at 1000);
// frames take 16 ms, as with a vertical sync at 62.5 Hz.
struct SleepingDisplayFixture : LoopFixture {
    static constexpr std::int64_t SleepsAtMs = 2000;
    static constexpr std::int64_t WakesAtMs = 12000;
    std::function<void()> AtEachWait;  // the test's own step after each wait

    SleepingDisplayFixture() {
        Show.FrameCostMs = 16;
        Show.EventsAfterFrame = 0;
        Show.AfterFrame = [this](int) { FollowTheClock(); };
        Show.AfterWait = [this] {
            FollowTheClock();
            if (AtEachWait) AtEachWait();
        };
    }
    void FollowTheClock() { Show.Asleep = Clock.NowMs() >= SleepsAtMs && Clock.NowMs() < WakesAtMs; }
};

TEST(FrameLoop, WhileTheDisplaySleepsNothingIsDrawnAndTheTimersKeepTheirPace) {
    SleepingDisplayFixture loop;
    loop.Show.MaxFrames = 200;  // 63 before the sleep, the rest after it
    int ticks = 0;              // a stage of the choreography, ticking every 150 ms
    const TimerId stage = loop.Timers.Add("stage", 150, [&] { ++ticks; });
    loop.Timers.Enable(stage);
    double motion = 0;  // the tunnel's motion, in ticks of 10 ms
    const TimerId move = loop.Timers.AddFramePaced("motion", 1, [&](double t) { motion += t; });
    loop.Timers.Enable(move);

    int swapsWhileAsleep = 0;
    loop.Show.AfterFrame = [&](int) {
        if (loop.Show.AnsweredAsleep) ++swapsWhileAsleep;
        loop.FollowTheClock();
    };
    std::optional<int> fpsWhileAsleep;
    std::vector<int> waitsWhileAsleep;
    loop.AtEachWait = [&] {
        if (!loop.Show.AnsweredAsleep) return;
        waitsWhileAsleep.push_back(loop.Show.Waits.back());
        fpsWhileAsleep = loop.Loop.FPS_Value();
    };
    std::optional<std::int64_t> resumedAt;
    bool drawnWhileAsleep = false;
    loop.Loop.Run({true, 60}, {nullptr, [&](int) {
                                   ++loop.Draws;
                                   drawnWhileAsleep = drawnWhileAsleep || loop.Show.AnsweredAsleep;
                                   const std::int64_t now = loop.Clock.NowMs();
                                   if (now < SleepingDisplayFixture::WakesAtMs || resumedAt) return;
                                   resumedAt = now;
                                   EXPECT_EQ(now, loop.Show.AnsweredAtMs) << "drawn on the pass that found it awake";
                               }});

    EXPECT_FALSE(drawnWhileAsleep);
    EXPECT_EQ(swapsWhileAsleep, 0);
    EXPECT_EQ(loop.Draws, 200);
    EXPECT_EQ(loop.Loop.FramesDrawn(), 200);
    ASSERT_TRUE(resumedAt);
    EXPECT_LE(*resumedAt - SleepingDisplayFixture::WakesAtMs, DisplaySleepCheckMs + SleepingPassMs);

    // The timers ran on the clock throughout, as if every frame had been drawn.
    const std::int64_t elapsed = loop.Clock.NowMs() - 1000;
    EXPECT_NEAR(ticks, elapsed / 150, 1);
    EXPECT_NEAR(motion, elapsed / 10.0, 2.0);
    EXPECT_EQ(fpsWhileAsleep, 0) << "undrawn frames are not counted";
    EXPECT_NEAR(loop.Loop.FPS_Value(), 62, 1);

    // Asleep, the loop waits for the next due timer instead of spinning or drawing, and asks
    // about the display once a second, not once a frame.
    const std::int64_t asleepMs = SleepingDisplayFixture::WakesAtMs - SleepingDisplayFixture::SleepsAtMs;
    ASSERT_FALSE(waitsWhileAsleep.empty());
    EXPECT_LE(waitsWhileAsleep.size(), static_cast<std::size_t>((asleepMs + 1000) / 150 + asleepMs / 1000 + 2));
    for (const int wait : waitsWhileAsleep) {
        EXPECT_GT(wait, 0);
        EXPECT_LE(wait, SleepingPassMs);
    }
    EXPECT_LE(loop.Show.SleepQueries, elapsed / DisplaySleepCheckMs + 1);
}

TEST(FrameLoop, InputWhileTheDisplaySleepsEndsTheShowByTheExitRules) {
    struct Case {
        const char* Name;
        std::vector<Event> Input;
        bool ExitOnMouseMove;
    };
    const Case cases[] = {
        {"a key", {{EventKind::KeyDown, 'A'}}, false},
        {"a click", {{EventKind::ButtonDown}}, false},
        {"Space held", {{EventKind::KeyDown, VkSpace}}, false},
        {"forty mouse moves", std::vector<Event>(MouseMovesToExit, Event{EventKind::MouseMove}), true},
    };
    for (const Case& c : cases) {
        SleepingDisplayFixture loop;
        loop.Input = ShowInput(c.ExitOnMouseMove);
        loop.Show.MaxFrames = 100;  // after the wake the show would end by itself
        std::optional<std::int64_t> madeAt;
        loop.AtEachWait = [&] {
            if (madeAt || loop.Clock.NowMs() < 5000) return;
            madeAt = loop.Clock.NowMs();
            for (const Event& event : c.Input) loop.Show.Script.push_back(event);
        };
        loop.Run({true, 60});
        const std::int64_t endedAt = loop.Clock.NowMs();
        ASSERT_TRUE(madeAt) << c.Name;
        EXPECT_EQ(endedAt, *madeAt) << c.Name << ": ends on the next pass, no wait first";
        EXPECT_LT(endedAt, SleepingDisplayFixture::WakesAtMs) << c.Name;
        EXPECT_TRUE(loop.Show.AnsweredAsleep) << c.Name;
    }
}

}  // namespace
}  // namespace drellion
