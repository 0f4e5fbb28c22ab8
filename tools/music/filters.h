// Filters of the synthesiser and the master chain: state-variable filter, biquad, one-pole.
#pragma once

namespace gen::music {

// Outputs of one state-variable filter step.
struct SvfOutput {
    double low;
    double band;
    double high;
};

// Trapezoidal (zero-delay feedback) state-variable filter; stays stable under fast modulation.
class StateVariableFilter {
public:
    // Sets the corner frequency (Hz) and resonance Q.
    void Configure(double cutoffHz, double q);

    // Filters one sample and returns all three responses.
    SvfOutput Process(double input);

private:
    double a1_ = 1.0, a2_ = 0.0, a3_ = 0.0, k_ = 1.4;
    double ic1_ = 0.0, ic2_ = 0.0;
};

// Direct-form-I biquad with normalised coefficients (a0 = 1).
class Biquad {
public:
    // Takes coefficients b0, b1, b2, a1, a2.
    Biquad(double b0, double b1, double b2, double a1, double a2) : b0_(b0), b1_(b1), b2_(b2), a1_(a1), a2_(a2) {}

    // Second-order Butterworth-style high-pass at `hz` with quality `q`.
    static Biquad HighPass(double hz, double q);

    // Shelf that changes the level above `hz` by `gainDb`.
    static Biquad HighShelf(double hz, double gainDb);

    // Filters one sample.
    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// 4-pole Butterworth low-pass: two state-variable stages with the Butterworth Qs.
class FourPoleLowPass {
public:
    // Sets the corner frequency in Hz.
    void Configure(double cutoffHz) {
        first_.Configure(cutoffHz, 0.5412);
        second_.Configure(cutoffHz, 1.3066);
    }

    // Filters one sample.
    double Process(double x) { return second_.Process(first_.Process(x).low).low; }

private:
    StateVariableFilter first_;
    StateVariableFilter second_;
};

// One-pole low-pass, used for damping inside feedback loops.
class OnePoleLowPass {
public:
    // Sets the corner frequency in Hz.
    void Configure(double cutoffHz);

    // Filters one sample.
    double Process(double x) {
        state_ += coefficient_ * (x - state_);
        return state_;
    }

private:
    double coefficient_ = 1.0;
    double state_ = 0.0;
};

}  // namespace gen::music
