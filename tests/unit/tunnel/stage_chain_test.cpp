// The chain interpreter on small hand-made rows: a ramp's step, end test, end value and hand-over,
// the turning point and its mark, the one-shot wait, and rows that cannot run.
#include "tunnel/stage_chain.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/null/fake_clock.h"

namespace drellion {
namespace {

// A scheduler and generator for a hand-made chain.
struct ChainHarness {
    // Runs 100 ms frames until `id` is disabled; returns how many ticks it took (at most 1000).
    int TicksUntilDisabled(TimerId id) {
        int ticks = 0;
        // The cap turns a timer that never goes off into a wrong tick count and a failed
        // expectation, where an open loop would hang the test run.
        while (scheduler.IsEnabled(id) && ticks < 1000) {
            clock.Advance(100);
            scheduler.RunDue();
            ++ticks;
        }
        return ticks;
    }

    // The clock comes before the scheduler because members are built in the order they are
    // declared, and the scheduler is built from it.
    test::FakeClock clock;
    Scheduler scheduler{clock};
    // The generator counts 1, 2, 3 and so on, so every harness draws the same numbers on every
    // run.
    RandomSource random{[n = std::uint64_t{0}]() mutable { return ++n; }};
};

TEST(StageChain, ARampTestsItsEndAfterTheSameTicksStepThenArmsTheNextWait) {
    struct Case {
        const char* What;
        Step By;
        EndTest Until;
        std::optional<Draw> EndsAt;
        int Ticks;
        float Final;
    };
    // Plus takes the address of this step. Four additions of 0.25 reach 1.0 exactly in binary, so
    // the bound is met on tick 4 without rounding.
    float working = 0.25f;
    // In the falling case the value goes 0, -0.3, -0.6. The first step is still above -0.5, so the
    // ramp ends on tick 2, and -0.6 is not pulled back to the bound.
    const Case cases[] = {
        {"rising onto the bound ends on that tick", Plus(&working), AtLeast(1.0f), std::nullopt, 4, 1.0f},
        {"falling past the bound keeps the last step's value", Minus(0.3f), AtMost(-0.5f), std::nullopt, 2, -0.6f},
        {"an end value replaces the last step's", Plus(&working), AtLeast(1.0f), Fixed(2.0f), 4, 2.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ChainHarness h;
        float value = 0.0f;
        // No case ends at -99, so an end action that never ran shows up in the comparison below.
        float valueAtEnd = -99.0f;
        Stage ramp = Ramp("Ramp", 100, value, c.By, c.Until).Then([&] { valueAtEnd = value; });
        ramp.Arms("Wait", UniformMs(700, 0));
        // This has to come before the chain is built, since the row is copied into the list there.
        if (c.EndsAt) ramp.EndsWith(*c.EndsAt);
        const StageChain chain(h.scheduler, h.random, {ramp, Wait("Wait", 2000, "Ramp")});
        h.scheduler.Enable(chain.Timer("Ramp"));

        EXPECT_EQ(h.TicksUntilDisabled(chain.Timer("Ramp")), c.Ticks);
        EXPECT_FLOAT_EQ(value, c.Final);
        EXPECT_FLOAT_EQ(valueAtEnd, c.Final) << "the end action sees the end value";
        EXPECT_TRUE(h.scheduler.IsEnabled(chain.Timer("Wait")));
        // The Wait row itself says 2000, so reading 700 shows that the ramp's Arms value replaced
        // the interval.
        EXPECT_EQ(h.scheduler.Interval(chain.Timer("Wait")), 700);
    }
}

TEST(StageChain, AMarkedTurnKeepsTheEndTestOffUntilTheRampHasTurned) {
    // From 0 by +0.5 a tick, turning at 2 to −1 a tick, ending at 0.5 or below.
    struct Case {
        bool Marked;
        int Ticks;
        float Final;
    };
    // Unmarked, the first step to 0.5 already meets the end test, so the ramp stops after one
    // tick. Marked, it climbs 0.5, 1, 1.5, 2, turns there, and comes down through 1 to 0, which is
    // the first value at or below 0.5 after the turn: six ticks.
    for (const Case& c : {Case{false, 1, 0.5f}, Case{true, 6, 0.0f}}) {
        SCOPED_TRACE(c.Marked ? "marked" : "unmarked");
        ChainHarness h;
        float value = 0.0f;
        // The turn overwrites the step through this pointer, so each case needs a fresh one.
        float step = 0.5f;
        bool turned = false;
        const StageChain chain(h.scheduler, h.random,
                               {Ramp("Ramp", 100, value, Plus(&step), AtMost(0.5f))
                                    .TurnsAt(2.0f, Fixed(-1.0f), c.Marked ? &turned : nullptr)
                                    .Arms("Wait", UniformMs(700, 0)),
                                Wait("Wait", 2000, "Ramp")});
        h.scheduler.Enable(chain.Timer("Ramp"));
        EXPECT_EQ(h.TicksUntilDisabled(chain.Timer("Ramp")), c.Ticks);
        EXPECT_FLOAT_EQ(value, c.Final);
        EXPECT_EQ(turned, c.Marked);
    }
}

TEST(StageChain, AWaitIsOneShotAndPreparesItsRampBeforeEnablingIt) {
    ChainHarness h;
    float value = 0.0f;
    float step = 0.0f;
    bool turned = true;  // left over from an earlier run
    const StageChain chain(h.scheduler, h.random,
                           {Wait("Wait", 50, "Ramp").Sets(step, Fixed(0.25f)).Resets(turned),
                            Ramp("Ramp", 100, value, Plus(&step), AtMost(-1.0f))
                                .TurnsAt(3.0f, Fixed(-0.5f), &turned)
                                .Arms("Wait", UniformMs(700, 0))});
    h.scheduler.Enable(chain.Timer("Wait"));
    h.clock.Advance(50);
    h.scheduler.RunDue();
    EXPECT_FALSE(h.scheduler.IsEnabled(chain.Timer("Wait")));
    EXPECT_EQ(step, 0.25f);
    EXPECT_FALSE(turned);
    ASSERT_TRUE(h.scheduler.IsEnabled(chain.Timer("Ramp")));
    EXPECT_EQ(h.scheduler.Interval(chain.Timer("Ramp")), 100);
    EXPECT_EQ(value, 0.0f) << "the ramp's first step comes a full interval later";
}

TEST(StageChain, RowsThatCannotRunAreRefusedWhenTheChainIsBuilt) {
    ChainHarness h;
    float value = 0.0f;
    // The wait names a next row that is not in the list, and the constructor is what throws.
    EXPECT_THROW(StageChain(h.scheduler, h.random, {Wait("Wait", 2000, "Nowhere")}), std::logic_error);
    // Plus(0.1f) holds a constant and no pointer, so the turn has no variable to overwrite. No
    // chain is built here: the calls that make the row throw by themselves.
    EXPECT_THROW(Ramp("Ramp", 100, value, Plus(0.1f), AtLeast(1.0f)).TurnsAt(0.5f, Fixed(-0.1f)), std::logic_error)
        << "a turn needs a working step to replace";
}

}  // namespace
}  // namespace drellion
