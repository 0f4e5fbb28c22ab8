// Coefficient design of the synthesiser's filters.
#include "music/filters.h"

#include <algorithm>
#include <cmath>

#include "music/dsp_math.h"

namespace gen::music {

// Maps cutoff and Q to the trapezoidal integrator gains (cutoff kept below Nyquist).
void StateVariableFilter::Configure(double cutoffHz, double q) {
    const double clamped = std::clamp(cutoffHz, 10.0, 0.45 * kSampleRate);
    const double g = std::tan(kPi * clamped / kSampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

// One step of the trapezoidal SVF.
SvfOutput StateVariableFilter::Process(double input) {
    const double v3 = input - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, input - k_ * v1 - v2};
}

// RBJ cookbook high-pass.
Biquad Biquad::HighPass(double hz, double q) {
    const double w = kTwoPi * hz / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double cw = std::cos(w);
    const double a0 = 1.0 + alpha;
    return Biquad((1.0 + cw) / 2.0 / a0, -(1.0 + cw) / a0, (1.0 + cw) / 2.0 / a0, -2.0 * cw / a0, (1.0 - alpha) / a0);
}

// RBJ cookbook high shelf with shelf slope 1.
Biquad Biquad::HighShelf(double hz, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = kTwoPi * hz / kSampleRate;
    const double cw = std::cos(w);
    const double alpha = std::sin(w) / 2.0 * std::sqrt(2.0);
    const double root = 2.0 * std::sqrt(a) * alpha;
    const double a0 = (a + 1.0) - (a - 1.0) * cw + root;
    return Biquad(a * ((a + 1.0) + (a - 1.0) * cw + root) / a0, -2.0 * a * ((a - 1.0) + (a + 1.0) * cw) / a0,
                  a * ((a + 1.0) + (a - 1.0) * cw - root) / a0, 2.0 * ((a - 1.0) - (a + 1.0) * cw) / a0,
                  ((a + 1.0) - (a - 1.0) * cw - root) / a0);
}

// Exact one-pole coefficient for the corner frequency.
void OnePoleLowPass::Configure(double cutoffHz) { coefficient_ = 1.0 - std::exp(-kTwoPi * cutoffHz / kSampleRate); }

}  // namespace gen::music
