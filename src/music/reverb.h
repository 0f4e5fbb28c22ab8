// The reverb: input diffusion and an eight-line feedback delay network whose decay follows the
// reverb time, with a high-frequency decay set by the time ratio; its wet path is added to the
// dry signal at the reverb-mix level.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "music/stereo_effect.h"

namespace drellion {

// A delay line of a fixed length: write one sample, read the one written `length` samples ago.
class DelayLine {
public:
    // A line of `length` samples (at least 1), silent.
    explicit DelayLine(std::size_t length);
    // The sample written `length` writes ago.
    float Oldest() const { return buffer_[(position_ - length_) & mask_]; }
    // Stores the next sample.
    void Write(float value) {
        buffer_[position_ & mask_] = value;
        ++position_;
    }
    // The line's length in samples.
    std::size_t Length() const { return length_; }

private:
    std::vector<float> buffer_;
    std::size_t length_;
    std::size_t mask_;
    std::size_t position_ = 0;
};

// A Schroeder all-pass: smears transients without colouring the spectrum.
class AllPass {
public:
    // An all-pass of `length` samples and coefficient `gain`.
    AllPass(std::size_t length, float gain) : line_(length), gain_(gain) {}
    // Passes one sample through.
    float Process(float x) {
        const float delayed = line_.Oldest();
        const float v = x + gain_ * delayed;
        line_.Write(v);
        return delayed - gain_ * v;
    }

private:
    DelayLine line_;
    float gain_;
};

// The reverb effect: out = dry + mix · wet(input gain · dry).
class Reverb final : public StereoEffect {
public:
    static constexpr std::size_t LineCount = 8;

    // A reverb at `rate` Hz with the given parameters.
    Reverb(int rate, const ReverbParams& params);

    void Configure(const EffectParameters& params) override;
    void Process(std::span<float> frames) override;

private:
    // Sets gains and per-line decay filters from `params` (clamped to the usual control ranges:
    // gains -96 … 0 dB, time 0.001 … 3000 ms, ratio 0.001 … 0.999).
    void SetParameters(const ReverbParams& params);

    int rate_;
    float inGain_ = 1.0f;
    float mix_ = 1.0f;
    float wetScale_ = 1.0f;
    std::array<AllPass, 4> diffusers_;               // two per channel: left 0, 1; right 2, 3
    std::array<DelayLine, LineCount> lines_;
    std::array<float, LineCount> dampIn_{};          // g · (1 − b) of each line's one-pole filter
    std::array<float, LineCount> dampPole_{};        // b
    std::array<float, LineCount> dampState_{};
};

}  // namespace drellion
