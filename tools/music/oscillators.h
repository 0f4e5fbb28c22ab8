// Band-limited oscillators of the synthesiser: polyBLEP saw and a plain sine.
#pragma once

#include <cmath>

#include "music/dsp_math.h"

namespace gen::music {

// Polynomial correction that removes the step discontinuity's aliasing at phase `t` (0..1).
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

// Sawtooth with polyBLEP-smoothed wrap, output in [-1, 1].
class BlepSaw {
public:
    // Starts at `phase` (0..1) with frequency `hz`.
    BlepSaw(double hz, double phase) : phase_(phase) { SetFrequency(hz); }

    // Changes the frequency without resetting the phase.
    void SetFrequency(double hz) { increment_ = hz / kSampleRate; }

    // Next sample.
    double Next() {
        const double value = 2.0 * phase_ - 1.0 - PolyBlep(phase_, increment_);
        phase_ += increment_;
        if (phase_ >= 1.0) phase_ -= 1.0;
        return value;
    }

private:
    double phase_;
    double increment_ = 0.0;
};

// Sine oscillator driven by an accumulated phase so the frequency can glide.
class SineOscillator {
public:
    // Starts at `phase` (radians).
    explicit SineOscillator(double phase = 0.0) : phase_(phase) {}

    // Next sample at frequency `hz`.
    double Next(double hz) {
        const double value = std::sin(phase_);
        phase_ += kTwoPi * hz / kSampleRate;
        if (phase_ >= kTwoPi) phase_ -= kTwoPi;
        return value;
    }

private:
    double phase_;
};

}  // namespace gen::music
