// One link of the show's timer chain, as a row of a table: a wait that prepares a ramp, or a
// ramp that moves one tunnel variable to its bound and then arms the next wait.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "tunnel/random_source.h"

namespace drellion {

// A number a stage uses: a constant, or a random draw taken each time it is used.
struct Draw {
    enum class Law { Fixed, HalfNormalPlus, MinusHalfNormal };
    Law Kind = Law::Fixed;
    float Value = 0.0f;   // Fixed: the value; MinusHalfNormal: the ceiling c
    double Offset = 0.0;  // HalfNormalPlus: the floor c, added in double precision
    double Sigma = 0.0;   // the spread of the half-normal part

    // The value now; a random law draws from `random`.
    float Take(RandomSource& random) const;
};

// Always `value`.
constexpr Draw Fixed(float value) { return {Draw::Law::Fixed, value, 0.0, 0.0}; }
// |N(sigma)| + c, summed in double precision and rounded to a float.
constexpr Draw HalfNormalPlus(double sigma, double c) { return {Draw::Law::HalfNormalPlus, 0.0f, c, sigma}; }
// c − |N(sigma)| in single precision.
constexpr Draw MinusHalfNormal(float c, double sigma) { return {Draw::Law::MinusHalfNormal, c, 0.0, sigma}; }

// How long the wait that a ramp arms lasts.
struct Delay {
    bool ShowPause = false;  // Show_Pause (which re-seeds) plus FixedMs; else FixedMs + U(SpreadMs)
    int FixedMs = 0;
    int SpreadMs = 0;

    // The interval in milliseconds; draws from `random`.
    int Take(RandomSource& random) const;
};

// Show_Pause + ms: 5000 + ms to 20000 + ms.
constexpr Delay ShowPausePlus(int ms) { return {true, ms, 0}; }
// ms + U(spread).
constexpr Delay UniformMs(int ms, int spread) { return {false, ms, spread}; }

// What a ramp adds to its variable on each tick: a constant or a working value, added or
// subtracted.
struct Step {
    float* Working = nullptr;  // the working value, or null for Constant
    float Constant = 0.0f;
    bool Subtracts = false;

    // `value` after one step.
    float Apply(float value) const;
};

// Adds `amount` every tick.
constexpr Step Plus(float amount) { return {nullptr, amount, false}; }
// Subtracts `amount` every tick.
constexpr Step Minus(float amount) { return {nullptr, amount, true}; }
// Adds the working value every tick.
constexpr Step Plus(float* working) { return {working, 0.0f, false}; }
// Subtracts the working value every tick.
constexpr Step Minus(float* working) { return {working, 0.0f, true}; }

// When a ramp ends: its variable at or above (or at or below) a bound, tested after the step.
struct EndTest {
    bool Rising = true;  // true: ends at value >= bound; false: at value <= bound
    Draw Bound;          // a random bound is drawn afresh on every tick

    // Whether `value` has reached the bound; draws a random bound from `random`.
    bool Reached(float value, RandomSource& random) const;
};

// Ends once the variable is at or above `bound`.
constexpr EndTest AtLeast(Draw bound) { return {true, bound}; }
constexpr EndTest AtLeast(float bound) { return {true, Fixed(bound)}; }
// Ends once the variable is at or below `bound`.
constexpr EndTest AtMost(Draw bound) { return {false, bound}; }
constexpr EndTest AtMost(float bound) { return {false, Fixed(bound)}; }

// A ramp's turning point: on every tick that finds the variable at or above `At`, the working
// step is set anew and the mark (if any) is set; with a mark, the end test waits for it.
struct Turn {
    float At = 0.0f;
    Draw NewStep;
    bool* Mark = nullptr;
};

// One timer of the chain. A wait (no Variable) is one-shot: it disables itself, prepares the
// coming ramp's working values and enables Next at its own interval. A ramp moves Variable by
// By on every tick, turns where it has a Turning point, and once Until holds sets EndsAt (when
// given), runs AtEnd (when given), disables itself and arms Next with NextAfter. A stage with a
// Handler runs only that, which leads on to Next in its own way.
struct Stage {
    std::string Timer;   // the timer's name
    int IntervalMs = 0;  // its interval before any arming
    std::string Next;    // the stage it leads to

    // Wait: the working value it sets and the turn mark it clears.
    float* Prepares = nullptr;
    Draw PreparedTo;
    bool* Clears = nullptr;

    // Ramp.
    float* Variable = nullptr;
    Step By;
    std::optional<Turn> Turning;
    EndTest Until;
    std::optional<Draw> EndsAt;
    std::function<void()> AtEnd;
    Delay NextAfter;

    // A link of its own kind (the fade-in, the cycle end).
    std::function<void()> Handler;

    // Whether this is a wait.
    bool IsWait() const { return !Handler && Variable == nullptr; }
    // Whether this is a ramp.
    bool IsRamp() const { return !Handler && Variable != nullptr; }

    // The wait sets `working` to a value of `law` before enabling its ramp.
    Stage& Sets(float& working, Draw law);
    // The wait clears `mark` before enabling its ramp.
    Stage& Resets(bool& mark);
    // The ramp turns at or above `at` (see Turn).
    Stage& TurnsAt(float at, Draw newStep, bool* mark = nullptr);
    // The ramp sets its variable to a value of `law` when it ends.
    Stage& EndsWith(Draw law);
    // The ramp runs `action` when it ends, after setting the end value.
    Stage& Then(std::function<void()> action);
    // The ramp arms `next` with an interval of `delay` when it ends.
    Stage& Arms(std::string next, Delay delay);
};

// A one-shot wait of `intervalMs` (until armed otherwise) that enables `next`.
Stage Wait(std::string timer, int intervalMs, std::string next);
// A ramp ticking every `intervalMs` that moves `variable` by `by` until `until` holds.
Stage Ramp(std::string timer, int intervalMs, float& variable, Step by, EndTest until);
// A link of its own kind whose tick runs `handler`, which leads on to `next`.
Stage Custom(std::string timer, int intervalMs, std::string next, std::function<void()> handler);

}  // namespace drellion
