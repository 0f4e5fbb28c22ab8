// The stage table of the show cycle: every row runs as the timer of its name and interval, and
// hands over to the stage it names; the shape chain's turning and pacing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "show_harness.h"

namespace drellion {
namespace {

using test::ShowHarness;

// Tests the chain of stages that makes up the show cycle, using a fresh ShowHarness with a fake
// clock. The first test compares the chain with a written table of names and intervals, the second
// fires each stage alone at its end and looks at what it leaves armed, and the last two run single
// ramps tick by tick. A stage works by changing the show's state through pointers in its row, then
// disabling its own timer and enabling the next, so the tests read both the state and the
// scheduler.
TEST(ShowStages, EveryStageRunsAsATimerOfItsNameAndIntervalAheadOfTheCadence) {
    struct Row {
        const char* Timer;
        int IntervalMs;
    };
    // The cycle in order; the last stage leads back to the first.
    const std::vector<Row> cycle = {
        {"TunnnelFadeIN_Timer", 25}, {"Wait_before_Preset_00_Timer", 30},
        {"Wait_before_Preset_01_Timer", 2000}, {"Preset_01_Timer", 100},
        {"Wait_before_Preset_02_Timer", 2000}, {"Preset_02_Timer", 100},
        {"Wait_before_Preset_03_Timer", 2000}, {"Preset_03_Timer", 100},
        {"Wait_before_Preset_04_Timer", 2000}, {"Preset_04_Timer", 100},
        {"Wait_before_Preset_05_Timer", 2000}, {"Preset_05_Timer", 100},
        {"Wait_before_Preset_06_Timer", 2000}, {"Preset_06_Timer", 100},
        {"Wait_before_Change_Params_01_Timer", 2000}, {"Far_Param_Timer_01", 100},
        {"Wait_before_Change_Params_02_Timer", 2000}, {"Far_Param_Timer_02", 100},
        {"Wait_before_Change_Params_05_Timer", 2000}, {"X_Collapse_Timer_01", 100},
        {"Wait_before_Change_Params_06_Timer", 2000}, {"X_Collapse_Timer_02", 100},
        {"Wait_before_Change_Params_07_Timer", 2000}, {"Y_Collapse_Timer_01", 100},
        {"Wait_before_Change_Params_08_Timer", 2000}, {"Y_Collapse_Timer_02", 100},
        {"Set_New_texx_Timer", 100}};
    ShowHarness show(3);
    const auto& links = show.timers->Chain().Links();
    ASSERT_EQ(links.size(), cycle.size());
    for (std::size_t i = 0; i < cycle.size(); ++i) {
        SCOPED_TRACE(cycle[i].Timer);
        const StageChain::Link& link = links[i];
        // The modulo closes the ring: the table has 27 stages, so after index 26 comes 27 % 27 =
        // 0, the fade-in.
        const StageChain::Link& next = links[(i + 1) % links.size()];
        EXPECT_EQ(link.Row.Timer, cycle[i].Timer);
        EXPECT_EQ(show.scheduler.Name(link.Self), cycle[i].Timer);
        EXPECT_EQ(show.scheduler.Interval(link.Self), cycle[i].IntervalMs);
        // Building the show registers the timers with their intervals but starts none of the
        // chain.
        EXPECT_FALSE(show.scheduler.IsEnabled(link.Self));
        EXPECT_EQ(link.Row.Next, next.Row.Timer);
        EXPECT_EQ(link.Next, next.Self);
        // A chain timer due at the same moment as the cadence runs first.
        EXPECT_LT(link.Self, show.timers->AllTexturesChanger_Timer);
    }
    EXPECT_EQ(show.timers->TunnnelFadeIN_Timer, links.front().Self);
    EXPECT_EQ(show.timers->Set_New_texx_Timer, links.back().Self);
}

// Each stage gets its own show, because firing one changes the state and the timers. The row's
// pointers lead into the show that owns them, so the link is looked up again by name in the new
// show instead of being taken from the first one.
TEST(ShowStages, EveryStageHandsOverToTheStageItNames) {
    std::vector<std::string> names;
    const ShowHarness table(3);
    for (const StageChain::Link& link : table.timers->Chain().Links()) names.push_back(link.Row.Timer);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ShowHarness show(3);
        const StageChain::Link& link = show.Link(name);
        const Stage& row = link.Row;
        // Put the stage at its end: a ramp's variable far past its bound, a fade-in at full tint.
        if (row.IsRamp()) {
            *row.Variable = row.Until.Rising ? 1000.0f : -1000.0f;
            // A ramp that turns uses the mark to know that it is on its way back. Without it, a
            // value of -1000 would count as still climbing towards the turn and the stage would
            // not end on this tick.
            if (row.Turning && row.Turning->Mark != nullptr) *row.Turning->Mark = true;
        }
        // Set beforehand so that the check for false below proves the wait cleared it.
        if (row.IsWait() && row.Clears != nullptr) *row.Clears = true;
        // The tint rises by 2 a tick, so from 254 a single tick reaches the 255 limit and ends the
        // fade-in.
        show.tunnel.FadeIN_Red = show.tunnel.FadeIN_Green = show.tunnel.FadeIN_Blue = 254;

        show.Fire(name.c_str());
        EXPECT_FALSE(show.scheduler.IsEnabled(link.Self));
        for (const StageChain::Link& other : show.timers->Chain().Links()) {
            // Exactly one chain timer may be on after the handover, the named successor; a second
            // one would run two stages at once.
            EXPECT_EQ(show.scheduler.IsEnabled(other.Self), other.Self == link.Next) << other.Row.Timer;
        }
        const int interval = show.scheduler.Interval(link.Next);
        if (row.IsWait()) {
            EXPECT_EQ(interval, show.Link(row.Next).Row.IntervalMs) << "a ramp ticks at its own interval";
            if (row.Prepares != nullptr && row.PreparedTo.Kind == Draw::Law::Fixed) {
                EXPECT_EQ(*row.Prepares, row.PreparedTo.Value);
            }
            if (row.Prepares != nullptr && row.PreparedTo.Kind == Draw::Law::HalfNormalPlus) {
                // This start value is drawn at random, so only its lower bound can be checked.
                EXPECT_GE(*row.Prepares, static_cast<float>(row.PreparedTo.Offset));
            }
            if (row.Clears != nullptr) {
                EXPECT_FALSE(*row.Clears);
            }
        }
        if (row.IsRamp()) {
            const Delay& d = row.NextAfter;
            // With a show pause and FixedMs 0 the next wait lies from 5000 up to but not including
            // 20000 ms. Without one, SpreadMs must be at least 1, since the upper bound is
            // exclusive.
            const int lowest = d.ShowPause ? 5000 + d.FixedMs : d.FixedMs;
            const int spread = d.ShowPause ? 15000 : d.SpreadMs;
            EXPECT_GE(interval, lowest);
            EXPECT_LT(interval, lowest + spread);
            if (row.EndsAt && row.EndsAt->Kind == Draw::Law::Fixed) {
                // The variable stood at 1000 or -1000 before the tick, so equality shows that the
                // ramp writes its end value and does not keep the overshoot.
                EXPECT_EQ(*row.Variable, row.EndsAt->Value);
            }
        }
        if (name == "Set_New_texx_Timer") {
            // The table gives the fade-in 25 ms, but this handover arms it with 20, so the
            // interval depends on who starts the stage.
            EXPECT_EQ(interval, 20) << "the unseen fade-in ticks every 20 ms";
        }
    }
}

// The ramp should climb from 0.085 past 3.5 and then fall to 0.85. The start lies below the end
// value, so a ramp that still believed it was falling would finish at once without the climb.
TEST(ShapeChain, TheLengthRisesToItsTurnInEveryCycleEvenIfTheLastOneLeftItFalling) {
    ShowHarness show(1);
    const StageChain::Link& ramp = show.Link("Far_Param_Timer_02");
    *ramp.Row.Turning->Mark = true;  // as Far_Param_Timer_02 left it in the previous cycle
    show.tunnel.Far_Param = 0.085f;
    // The ramp is entered through its wait, because the handover is what has to make the stale
    // mark harmless.
    show.Fire("Wait_before_Change_Params_02_Timer");
    float highest = 0.0f;
    float largestFall = 0.0f;
    int ticks = 0;
    while (show.scheduler.IsEnabled(ramp.Self) && ticks < 2000) {
        const float before = show.tunnel.Far_Param;
        show.Frame(100);
        ++ticks;
        highest = std::max(highest, show.tunnel.Far_Param);
        // The last tick is left out: it disables the ramp and may jump to the end value, which
        // would not be a normal step.
        if (show.scheduler.IsEnabled(ramp.Self)) largestFall = std::max(largestFall, before - show.tunnel.Far_Param);
    }
    EXPECT_GE(highest, 3.5f);
    EXPECT_GE(largestFall, 0.02f) << "it falls by at least 0.02 a tick";
    EXPECT_FLOAT_EQ(show.tunnel.Far_Param, 0.85f);
    EXPECT_TRUE(show.scheduler.IsEnabled(show.timers->Chain().Timer("Wait_before_Change_Params_05_Timer")));
}

// Tick counts follow from distance and step. X_Collapse_Timer_01 covers 12 to 16 and back to 6 at
// 0.05 a tick, 80 + 200 = 280 ticks; the return from 6 to 12 takes 120 ticks at 0.05, or 60 at the
// vertical ramp's 0.1.
TEST(ShapeChain, TheCollapseRampsWidenNarrowAndReturnAtTheirPace) {
    struct Case {
        const char* Wait;
        const char* Ramp;
        float TunnelState::*Variable;
        float Start, Highest, End;
        int Ticks;  // at 100 ms a tick
    };
    const Case cases[] = {
        // Up from 12 to 16 in 80 ticks, then down to 6 in 200.
        {"Wait_before_Change_Params_05_Timer", "X_Collapse_Timer_01", &TunnelState::X_Collapse, 12, 16, 6, 280},
        {"Wait_before_Change_Params_06_Timer", "X_Collapse_Timer_02", &TunnelState::X_Collapse, 6, 12, 12, 120},
        {"Wait_before_Change_Params_07_Timer", "Y_Collapse_Timer_01", &TunnelState::Y_Collapse, 12, 16, 6, 280},
        // The vertical return runs at twice the pace of the horizontal one.
        {"Wait_before_Change_Params_08_Timer", "Y_Collapse_Timer_02", &TunnelState::Y_Collapse, 6, 12, 12, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ramp);
        ShowHarness show(1);
        // A reference into the live state, so it follows the ramp while the loop runs.
        float& value = show.tunnel.*c.Variable;
        value = c.Start;
        show.Fire(c.Wait);
        const TimerId ramp = show.timers->Chain().Timer(c.Ramp);
        float highest = value;
        int ticks = 0;
        while (show.scheduler.IsEnabled(ramp) && ticks < 1000) {
            show.Frame(100);
            ++ticks;
            highest = std::max(highest, value);
        }
        // Repeated float additions may reach a bound one tick early or late.
        EXPECT_NEAR(ticks, c.Ticks, 1);
        EXPECT_GE(highest, c.Highest);
        // The peak may pass its bound by one step, at most 0.1 here, plus a little rounding.
        EXPECT_LT(highest, c.Highest + 0.11f);
        EXPECT_EQ(value, c.End);
    }
}

}  // namespace
}  // namespace drellion
