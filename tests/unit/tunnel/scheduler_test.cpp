// Timer semantics: arming, enabling, one-shot waits, the 10 ms floor, coalescing, frame pacing.
#include "tunnel/scheduler.h"

#include <gtest/gtest.h>

#include "platform/null/fake_clock.h"

namespace drellion {
namespace {

class SchedulerTest : public ::testing::Test {
protected:
    // Advances the clock in steps of `stepMs`, running due timers after each step.
    void Run(std::int64_t totalMs, std::int64_t stepMs) {
        for (std::int64_t t = 0; t < totalMs; t += stepMs) {
            clock_.Advance(stepMs);
            scheduler_.RunDue();
        }
    }
    test::FakeClock clock_;
    Scheduler scheduler_{clock_};
};

TEST_F(SchedulerTest, AnArmedTimerTicksEveryIntervalUntilDisabled) {
    int ticks = 0;
    const TimerId id = scheduler_.Add("t", 100, [&] { ++ticks; });
    Run(500, 10);
    EXPECT_EQ(ticks, 0) << "timers start disabled";
    scheduler_.Arm(id, 50);
    Run(490, 10);
    EXPECT_EQ(ticks, 9);
    Run(10, 10);
    EXPECT_EQ(ticks, 10);
    scheduler_.Disable(id);
    Run(500, 10);
    EXPECT_EQ(ticks, 10);
}

TEST_F(SchedulerTest, ArmingRestartsTheCountdownButEnablingARunningTimerDoesNot) {
    int ticks = 0;
    const TimerId id = scheduler_.Add("t", 100, [&] { ++ticks; });
    scheduler_.Enable(id);
    Run(90, 10);
    scheduler_.Enable(id);  // no restart
    Run(10, 10);
    EXPECT_EQ(ticks, 1);
    Run(90, 10);
    scheduler_.Arm(id, 100);  // restart: the next tick is 100 ms from now
    Run(90, 10);
    EXPECT_EQ(ticks, 1);
    Run(10, 10);
    EXPECT_EQ(ticks, 2);
    Run(50, 10);
    scheduler_.SetInterval(id, 100);  // setting the interval of a running timer restarts it too
    Run(90, 10);
    EXPECT_EQ(ticks, 2);
}

TEST_F(SchedulerTest, AOneShotWaitDisablesItselfAndArmsTheNext) {
    std::vector<std::string> order;
    TimerId second = 0;
    const TimerId first = scheduler_.Add("first", 300, [&] {
        order.push_back("first");
        scheduler_.Disable(0);
        scheduler_.Arm(second, 200);
    });
    second = scheduler_.Add("second", 1, [&] {
        order.push_back("second");
        scheduler_.Disable(second);
    });
    scheduler_.Enable(first);
    Run(2000, 10);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
}

TEST_F(SchedulerTest, ShortIntervalsRunAtTheTenMillisecondFloorAndLateTicksCoalesce) {
    int ticks = 0;
    const TimerId id = scheduler_.Add("t", 1, [&] { ++ticks; });
    scheduler_.Enable(id);
    Run(1000, 1);
    EXPECT_EQ(ticks, 100);
    ticks = 0;
    Run(1000, 100);  // a frame every 100 ms: one tick per frame, the missed ones dropped
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(scheduler_.MsUntilNextDue(), 10);
}

TEST_F(SchedulerTest, FramePacedTimersTakeFractionalTicksCappedAfterAStall) {
    double total = 0;
    int calls = 0;
    const TimerId id = scheduler_.AddFramePaced("motion", 1, [&](double ticks) {
        total += ticks;
        ++calls;
    });
    scheduler_.Enable(id);
    for (std::int64_t frame : {7, 16}) {
        total = 0;
        Run(1001 - 1001 % frame, frame);
        EXPECT_NEAR(total, (1001 - 1001 % frame) / 10.0, 1e-9) << frame << " ms frames";
    }
    total = 0;
    Run(5000, 5000);
    EXPECT_DOUBLE_EQ(total, MaxFrameTicks);
    // Without the cap (nothing on screen to jump) the whole stall is taken.
    total = 0;
    clock_.Advance(5000);
    scheduler_.RunDue(AllFrameTicks);
    EXPECT_DOUBLE_EQ(total, 500.0);
    scheduler_.Disable(id);
    calls = 0;
    Run(100, 10);
    EXPECT_EQ(calls, 0);
}

TEST_F(SchedulerTest, TheNextMessageTimerIsDueWhateverTheFramePacedOnesWant) {
    const TimerId motion = scheduler_.AddFramePaced("motion", 1, [](double) {});
    const TimerId ramp = scheduler_.Add("ramp", 100, [] {});
    scheduler_.Enable(motion);
    EXPECT_EQ(scheduler_.MsUntilNextMessageTimer(), std::numeric_limits<std::int64_t>::max());
    scheduler_.Enable(ramp);
    Run(30, 10);
    EXPECT_EQ(scheduler_.MsUntilNextDue(), 10) << "the frame-paced timer, at the 10 ms floor";
    EXPECT_EQ(scheduler_.MsUntilNextMessageTimer(), 70);
}

}  // namespace
}  // namespace drellion
