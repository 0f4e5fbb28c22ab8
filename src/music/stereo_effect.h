// What every effect of a channel's chain does: take its parameters and process stereo blocks.
#pragma once

#include <cstddef>
#include <span>

#include "music/effect_params.h"

namespace drellion {

// One effect working in place on interleaved stereo float frames.
class StereoEffect {
public:
    virtual ~StereoEffect() = default;
    // Takes new parameters without clearing the sound already inside the effect; parameters
    // of the other effect type are ignored.
    virtual void Configure(const EffectParameters& params) = 0;
    // Processes `frames` (left, right, left, right, …) in place.
    virtual void Process(std::span<float> frames) = 0;
};

}  // namespace drellion
