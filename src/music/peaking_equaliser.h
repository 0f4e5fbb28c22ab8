// One peaking equaliser band: the audio-EQ cookbook's peaking biquad, bandwidth in semitones.
#pragma once

#include <array>
#include <span>

#include "music/stereo_effect.h"

namespace drellion {

// A peaking band on both channels; at 0 dB gain it passes the signal unchanged.
class PeakingEqualiser final : public StereoEffect {
public:
    // A band at `rate` Hz with the given parameters.
    PeakingEqualiser(int rate, const EqParams& params);

    void Configure(const EffectParameters& params) override;
    void Process(std::span<float> frames) override;

private:
    // Computes the coefficients for `params`.
    void SetParameters(const EqParams& params);

    int rate_;
    double b0_ = 1.0, b1_ = 0.0, b2_ = 0.0, a1_ = 0.0, a2_ = 0.0;  // normalised by a0
    std::array<double, 2> s1_{}, s2_{};                          // transposed direct form II state
};

}  // namespace drellion
