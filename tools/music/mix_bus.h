// Where the voices write: the dry stereo mix plus mono sends to the delay and the room.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "music/stereo_buffer.h"

namespace gen::music {

// How loud a voice enters the dry mix and how much of it feeds each effect.
struct Sends {
    double delay;
    double reverb;
};

// Dry mix and effect sends, all the same length; writes past the end are dropped.
struct MixBus {
    StereoBuffer dry;
    std::vector<float> delaySend;
    std::vector<float> reverbSend;

    // Silent bus of `frames` samples.
    explicit MixBus(std::size_t frames) : dry(frames), delaySend(frames, 0.0f), reverbSend(frames, 0.0f) {}

    // Adds one stereo sample at `index` to the dry mix and its mono sum to the sends.
    void Add(std::int64_t index, double left, double right, const Sends& sends) {
        if (index < 0 || static_cast<std::size_t>(index) >= dry.Frames()) return;
        const auto i = static_cast<std::size_t>(index);
        dry.left[i] += static_cast<float>(left);
        dry.right[i] += static_cast<float>(right);
        const double mono = 0.5 * (left + right);
        delaySend[i] += static_cast<float>(mono * sends.delay);
        reverbSend[i] += static_cast<float>(mono * sends.reverb);
    }
};

}  // namespace gen::music
