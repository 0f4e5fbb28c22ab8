// The laws of a chain stage (draws, delays, steps, end tests) and the builders of its rows.
#include "tunnel/stage.h"

#include <cmath>
#include <stdexcept>
#include <utility>

namespace drellion {

// Evaluates the numbers of a stage row at run time and builds the rows. Wait, Ramp and Custom fill
// the fields that tell the kinds apart, and the setters return the same Stage so that calls can be
// chained. A random Draw gives a new value per call, never below Offset for HalfNormalPlus nor
// above Value for MinusHalfNormal.
float Draw::Take(RandomSource& random) const {
    switch (Kind) {
        case Law::HalfNormalPlus: return static_cast<float>(std::fabs(random.N(Sigma)) + Offset);
        case Law::MinusHalfNormal: return Value - static_cast<float>(std::fabs(random.N(Sigma)));
        case Law::Fixed: break;
    }
    return Value;
}

// SpreadMs counts only without ShowPause: UniformMs(1500, 3500) gives 1500 + U(3500).
int Delay::Take(RandomSource& random) const {
    return ShowPause ? random.Show_Pause() + FixedMs : FixedMs + random.U(SpreadMs);
}

// Reads the working value afresh on each call, so a turn takes effect on the next tick: adding
// -0.05 to 16.0 gives 15.95.
float Step::Apply(float value) const {
    const float amount = Working != nullptr ? *Working : Constant;
    return Subtracts ? value - amount : value + amount;
}

// Each call may consume a random draw, so call it once per tick.
bool EndTest::Reached(float value, RandomSource& random) const {
    const float bound = Bound.Take(random);
    return Rising ? value >= bound : value <= bound;
}

Stage& Stage::Sets(float& working, Draw law) {
    Prepares = &working;
    PreparedTo = law;
    return *this;
}

Stage& Stage::Resets(bool& mark) {
    Clears = &mark;
    return *this;
}

Stage& Stage::TurnsAt(float at, Draw newStep, bool* mark) {
    // The turn replaces the step, so the step must be a working value.
    if (By.Working == nullptr) throw std::logic_error(Timer + " turns but steps by a constant");
    Turning = Turn{at, newStep, mark};
    return *this;
}

Stage& Stage::EndsWith(Draw law) {
    EndsAt = law;
    return *this;
}

Stage& Stage::Then(std::function<void()> action) {
    AtEnd = std::move(action);
    return *this;
}

Stage& Stage::Arms(std::string next, Delay delay) {
    Next = std::move(next);
    NextAfter = delay;
    return *this;
}

Stage Wait(std::string timer, int intervalMs, std::string next) {
    Stage stage;
    stage.Timer = std::move(timer);
    stage.IntervalMs = intervalMs;
    stage.Next = std::move(next);
    return stage;
}

// Keeps the address of `variable`, which must outlive the stage.
Stage Ramp(std::string timer, int intervalMs, float& variable, Step by, EndTest until) {
    Stage stage;
    stage.Timer = std::move(timer);
    stage.IntervalMs = intervalMs;
    stage.Variable = &variable;
    stage.By = by;
    stage.Until = until;
    return stage;
}

Stage Custom(std::string timer, int intervalMs, std::string next, std::function<void()> handler) {
    Stage stage;
    stage.Timer = std::move(timer);
    stage.IntervalMs = intervalMs;
    stage.Next = std::move(next);
    stage.Handler = std::move(handler);
    return stage;
}

}  // namespace drellion
