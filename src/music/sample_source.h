// A decoder that delivers a track as interleaved stereo float frames, looping if asked.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

namespace drellion {

// The decoded audio of one channel.
class SampleSource {
public:
    virtual ~SampleSource() = default;
    // The rate of the frames Read delivers, in Hz.
    virtual int SampleRate() const = 0;
    // Fills `frames` (left, right, …; an even count of floats) and returns the number of
    // frames written: all of them unless the track ended (no looping) or cannot be read on.
    virtual std::size_t Read(std::span<float> frames) = 0;
    // Goes back to the first frame.
    virtual void Rewind() = 0;
};

// The value a 16-bit sample would hold: `x` clipped to [-1, 32767/32768] in steps of 1/32768.
inline float Quantise16(float x) {
    return static_cast<float>(std::lrint(std::clamp(x * 32768.0f, -32768.0f, 32767.0f))) / 32768.0f;
}

}  // namespace drellion
