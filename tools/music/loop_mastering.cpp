// Tail folding, master tone and gain helpers of the master chain.
#include <algorithm>
#include <cmath>

#include "music/dsp_math.h"
#include "music/filters.h"
#include "music/mastering.h"

namespace gen::music {
namespace {

constexpr double kWarmUpSeconds = 2.0;

// Filters one channel as one period of an endless loop: the filters first hear the loop's end.
void ToneChannel(std::vector<float>& samples) {
    Biquad rumble = Biquad::HighPass(30.0, 0.707);
    Biquad air = Biquad::HighShelf(8500.0, -4.0);
    const std::size_t frames = samples.size();
    const std::size_t warmUp = std::min(frames, static_cast<std::size_t>(kWarmUpSeconds * kSampleRate));
    for (std::size_t i = frames - warmUp; i < frames; ++i) air.Process(rumble.Process(samples[i]));
    for (float& sample : samples) sample = static_cast<float>(air.Process(rumble.Process(sample)));
}

}  // namespace

// Folds the part past the loop end onto its beginning.
void FoldTailOntoStart(StereoBuffer& buffer, std::size_t loopFrames) {
    for (auto* channel : {&buffer.left, &buffer.right}) {
        for (std::size_t i = loopFrames; i < channel->size(); ++i) (*channel)[(i - loopFrames) % loopFrames] += (*channel)[i];
        channel->resize(loopFrames);
    }
}

// Applies the master tone filters to both channels.
void ApplyMasterTone(StereoBuffer& loop) {
    ToneChannel(loop.left);
    ToneChannel(loop.right);
}

// Scans both channels for the largest magnitude.
double SamplePeak(const StereoBuffer& buffer) {
    double peak = 0.0;
    for (const auto* channel : {&buffer.left, &buffer.right}) {
        for (float sample : *channel) peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    }
    return peak;
}

// Scales both channels.
void ApplyGain(StereoBuffer& buffer, double gain) {
    for (auto* channel : {&buffer.left, &buffer.right}) {
        for (float& sample : *channel) sample = static_cast<float>(sample * gain);
    }
}

}  // namespace gen::music
