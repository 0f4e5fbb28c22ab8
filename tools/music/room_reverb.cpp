// Small room: pre-delay, four diffusing all-passes, then an 8-line feedback delay network with damping.
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

#include "music/dsp_math.h"
#include "music/effects.h"
#include "music/filters.h"

namespace gen::music {
namespace {

// Mutually prime lengths (samples at 44.1 kHz) between 24 and 62 ms: a small, dense room.
constexpr std::array<std::size_t, 8> kLineFrames{1063, 1237, 1429, 1601, 1867, 2083, 2389, 2741};
constexpr std::array<std::size_t, 4> kDiffuserFrames{337, 241, 149, 97};
constexpr double kDiffuserGain = 0.62;
// Output taps: the two channels read the lines with different signs, so they decorrelate.
constexpr std::array<double, 8> kLeftTaps{1, -1, 1, -1, 1, 1, -1, -1};
constexpr std::array<double, 8> kRightTaps{1, 1, -1, -1, -1, 1, 1, -1};

// Fixed-length delay line read and written at one cursor.
class DelayLine {
public:
    // A line of `frames` samples, silent at first.
    explicit DelayLine(std::size_t frames) : samples_(frames, 0.0) {}

    // Oldest sample, which leaves the line on the next Push.
    double Front() const { return samples_[cursor_]; }

    // Replaces the oldest sample with `value` and advances.
    void Push(double value) {
        samples_[cursor_] = value;
        cursor_ = cursor_ + 1 == samples_.size() ? 0 : cursor_ + 1;
    }

private:
    std::vector<double> samples_;
    std::size_t cursor_ = 0;
};

// Schroeder all-pass: spreads a click into a short burst without colouring the spectrum.
class AllPass {
public:
    // An all-pass around a line of `frames` samples with feedback `gain`.
    AllPass(std::size_t frames, double gain) : line_(frames), gain_(gain) {}

    // Filters one sample.
    double Process(double input) {
        const double delayed = line_.Front();
        const double fed = input + gain_ * delayed;
        line_.Push(fed);
        return delayed - gain_ * fed;
    }

private:
    DelayLine line_;
    double gain_;
};

}  // namespace

// Runs the network over the send; the Householder matrix keeps the loop lossless before the per-line gains.
void ApplyRoomReverb(const std::vector<float>& send, const RoomSettings& settings, StereoBuffer& out) {
    DelayLine preDelay(static_cast<std::size_t>(settings.preDelaySeconds * kSampleRate) + 1);
    std::vector<AllPass> diffusers;
    for (std::size_t frames : kDiffuserFrames) diffusers.emplace_back(frames, kDiffuserGain);
    std::vector<DelayLine> lines;
    std::array<double, 8> loopGain{};
    std::array<OnePoleLowPass, 8> damping{};
    for (std::size_t k = 0; k < kLineFrames.size(); ++k) {
        lines.emplace_back(kLineFrames[k]);
        // Each pass through line k must lose 60 dB * (its length / RT60).
        loopGain[k] = std::pow(10.0, -3.0 * static_cast<double>(kLineFrames[k]) / (settings.decaySeconds * kSampleRate));
        damping[k].Configure(settings.dampingHz);
    }
    const double outputScale = settings.wet / std::sqrt(static_cast<double>(kLineFrames.size()));
    std::array<double, 8> taps{};
    for (std::size_t i = 0; i < send.size(); ++i) {
        double input = preDelay.Front();
        preDelay.Push(send[i]);
        for (AllPass& diffuser : diffusers) input = diffuser.Process(input);
        double sum = 0.0;
        double left = 0.0;
        double right = 0.0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            taps[k] = lines[k].Front();
            sum += taps[k];
            left += kLeftTaps[k] * taps[k];
            right += kRightTaps[k] * taps[k];
        }
        const double reflection = 2.0 / static_cast<double>(lines.size()) * sum;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const double mixed = taps[k] - reflection + input;
            lines[k].Push(damping[k].Process(mixed * loopGain[k]));
        }
        out.left[i] += static_cast<float>(left * outputScale);
        out.right[i] += static_cast<float>(right * outputScale);
    }
}

}  // namespace gen::music
