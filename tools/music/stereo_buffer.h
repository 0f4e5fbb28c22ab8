// Two-channel float sample storage shared by the music renderer, the effects and the mastering.
#pragma once

#include <cstddef>
#include <vector>

namespace gen::music {

// Left and right channels of equal length, samples nominally in [-1, 1].
struct StereoBuffer {
    std::vector<float> left;
    std::vector<float> right;

    // Makes a silent buffer of `frames` samples per channel.
    explicit StereoBuffer(std::size_t frames = 0) : left(frames, 0.0f), right(frames, 0.0f) {}

    // Number of samples per channel.
    std::size_t Frames() const { return left.size(); }
};

}  // namespace gen::music
