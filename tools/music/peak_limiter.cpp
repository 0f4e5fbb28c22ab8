// Look-ahead peak limiter: a sliding minimum of the needed gain, a slow release, then a short average.
#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

#include "music/dsp_math.h"
#include "music/mastering.h"

namespace gen::music {
namespace {

constexpr double kLookAheadSeconds = 0.004;
constexpr double kReleaseSeconds = 0.2;

}  // namespace

// Computes a gain curve that never lets a sample exceed `ceiling`, treating the buffer as a loop.
void LimitPeaks(StereoBuffer& loop, double ceiling) {
    const std::size_t frames = loop.Frames();
    const auto window = static_cast<std::size_t>(kLookAheadSeconds * kSampleRate);
    if (frames <= 2 * window) return;
    std::vector<float> needed(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double magnitude = std::max(std::fabs(loop.left[i]), std::fabs(loop.right[i]));
        needed[i] = static_cast<float>(magnitude > ceiling ? ceiling / magnitude : 1.0);
    }
    // held[i] = smallest needed gain in [i, i + window): the gain must be down before the peak arrives.
    std::vector<float> held(frames);
    std::deque<std::size_t> candidates;
    for (std::size_t j = 0; j < frames + window; ++j) {
        const float value = needed[j % frames];
        while (!candidates.empty() && needed[candidates.back() % frames] >= value) candidates.pop_back();
        candidates.push_back(j);
        if (j + 1 >= window) {
            const std::size_t start = j + 1 - window;
            while (candidates.front() < start) candidates.pop_front();
            if (start < frames) held[start] = needed[candidates.front() % frames];
        }
    }
    // Release: the gain may rise only slowly; one second of the loop's end sets the starting state.
    const double recovery = std::exp(-1.0 / (kReleaseSeconds * kSampleRate));
    double gain = 1.0;
    const std::size_t warmUp = std::min(frames, static_cast<std::size_t>(kSampleRate));
    for (std::size_t i = frames - warmUp; i < frames; ++i) gain = std::min<double>(held[i], 1.0 - (1.0 - gain) * recovery);
    std::vector<float> released(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        gain = std::min<double>(held[i], 1.0 - (1.0 - gain) * recovery);
        released[i] = static_cast<float>(gain);
    }
    // Average over the look-ahead window: every term is at most the gain needed at sample i.
    double sum = 0.0;
    for (std::size_t j = frames - window + 1; j < frames; ++j) sum += released[j];
    for (std::size_t i = 0; i < frames; ++i) {
        sum += released[i];
        const double smooth = sum / static_cast<double>(window);
        sum -= released[(i + frames - window + 1) % frames];
        loop.left[i] = static_cast<float>(loop.left[i] * smooth);
        loop.right[i] = static_cast<float>(loop.right[i] * smooth);
    }
}

}  // namespace gen::music
