// Coefficients and filtering of the peaking band (RBJ audio-EQ cookbook, "peakingEQ").
#include "music/peaking_equaliser.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace drellion {

// A band at `rate` Hz with the given parameters.
PeakingEqualiser::PeakingEqualiser(int rate, const EqParams& params) : rate_(rate) { SetParameters(params); }

// Takes the parameters of a band; anything else is ignored.
void PeakingEqualiser::Configure(const EffectParameters& params) {
    if (const auto* eq = std::get_if<EqParams>(&params)) SetParameters(*eq);
}

// Centre kept inside (10 Hz, 0.49 × rate), bandwidth in (1/100 semitone, 36 semitones]: the
// bandwidth in octaves (semitones / 12) between the half-gain points sets alpha, with the
// cookbook's w0 / sin(w0) correction for the bilinear warping. A = 10^(gain / 40).
void PeakingEqualiser::SetParameters(const EqParams& params) {
    const double centre = std::clamp(static_cast<double>(params.Center), 10.0, 0.49 * rate_);
    const double octaves = std::clamp(static_cast<double>(params.Bandwidth), 0.01, 36.0) / 12.0;
    const double a = std::pow(10.0, static_cast<double>(params.Gain) / 40.0);
    const double w0 = 2.0 * std::numbers::pi * centre / rate_;
    const double alpha = std::sin(w0) * std::sinh(std::numbers::ln2 / 2.0 * octaves * w0 / std::sin(w0));
    const double a0 = 1.0 + alpha / a;
    b0_ = (1.0 + alpha * a) / a0;
    b1_ = -2.0 * std::cos(w0) / a0;
    b2_ = (1.0 - alpha * a) / a0;
    a1_ = b1_;
    a2_ = (1.0 - alpha / a) / a0;
}

// Filters both channels. With A = 1 the numerator equals the denominator term for term, and
// this form then gives y = x exactly: the state only ever holds b·x − a·y = 0.
void PeakingEqualiser::Process(std::span<float> frames) {
    for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
        for (std::size_t c = 0; c < 2; ++c) {
            const double x = frames[i + c];
            const double y = b0_ * x + s1_[c];
            s1_[c] = b1_ * x - a1_ * y + s2_[c];
            s2_[c] = b2_ * x - a2_ * y;
            frames[i + c] = static_cast<float>(y);
        }
    }
}

}  // namespace drellion
