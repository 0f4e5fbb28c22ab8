// The reverb's network: delay lengths, decay filters (Jot's per-line absorption) and the
// Hadamard feedback that spreads every line into every other.
#include "music/reverb.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace drellion {
namespace {

// Delay-line lengths in milliseconds: spread over 25 … 56 ms, mutually prime at 44.1 kHz.
constexpr std::array<double, Reverb::LineCount> LineMs{24.65, 29.09, 33.58, 37.85, 42.34, 46.55, 51.04, 55.76};
// Input diffusers: lengths in milliseconds and their coefficient.
constexpr std::array<double, 4> DiffuserMs{5.10, 7.73, 5.51, 8.32};
constexpr float DiffuserGain = 0.6f;

// A length in samples for `ms` at `rate`, odd so that no two lengths share the factor 2.
std::size_t Samples(double ms, int rate) {
    return static_cast<std::size_t>(std::lround(ms * rate / 1000.0)) | 1u;
}

// dB to a linear gain.
float Linear(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// In-place 8-point Walsh-Hadamard transform scaled by 1/sqrt(8): an orthogonal mix.
void Hadamard8(std::array<float, Reverb::LineCount>& v) {
    for (std::size_t span = 1; span < v.size(); span *= 2) {
        for (std::size_t i = 0; i < v.size(); i += 2 * span) {
            for (std::size_t j = i; j < i + span; ++j) {
                const float a = v[j];
                const float b = v[j + span];
                v[j] = a + b;
                v[j + span] = a - b;
            }
        }
    }
    constexpr float scale = 0.35355339059327373f;  // 1 / sqrt(8)
    for (float& x : v) x *= scale;
}

}  // namespace

// A line of `length` samples in a power-of-two buffer.
DelayLine::DelayLine(std::size_t length)
    : buffer_(std::bit_ceil(std::max<std::size_t>(length, 1) + 1), 0.0f),
      length_(std::max<std::size_t>(length, 1)),
      mask_(buffer_.size() - 1) {}

// Builds the lines for `rate` and applies the parameters.
Reverb::Reverb(int rate, const ReverbParams& params)
    : rate_(rate),
      diffusers_{AllPass(Samples(DiffuserMs[0], rate), DiffuserGain), AllPass(Samples(DiffuserMs[1], rate), DiffuserGain),
                 AllPass(Samples(DiffuserMs[2], rate), DiffuserGain), AllPass(Samples(DiffuserMs[3], rate), DiffuserGain)},
      lines_{DelayLine(Samples(LineMs[0], rate)), DelayLine(Samples(LineMs[1], rate)), DelayLine(Samples(LineMs[2], rate)),
             DelayLine(Samples(LineMs[3], rate)), DelayLine(Samples(LineMs[4], rate)), DelayLine(Samples(LineMs[5], rate)),
             DelayLine(Samples(LineMs[6], rate)), DelayLine(Samples(LineMs[7], rate))} {
    SetParameters(params);
}

// Takes the parameters of a reverb; anything else is ignored.
void Reverb::Configure(const EffectParameters& params) {
    if (const auto* reverb = std::get_if<ReverbParams>(&params)) SetParameters(*reverb);
}

// Each line of m samples loses 60 dB in T seconds at low frequencies: g = 10^(−3m / (T·rate)),
// and in T·ratio at the top of the band: its one-pole low-pass has DC gain g and Nyquist gain
// g·r with r = 10^(−3m / (T·ratio·rate)) / g, so the pole is b = (1 − r) / (1 + r). With a
// mean loop power gain G (of the lines' g²) each line settles at a power G / (1 − G) times the
// input's and a wet output sums four lines, so it is scaled by sqrt((1 − G) / 4G): as loud as
// its input whatever the time.
void Reverb::SetParameters(const ReverbParams& params) {
    inGain_ = Linear(std::clamp(static_cast<double>(params.InGain), -96.0, 0.0));
    mix_ = Linear(std::clamp(static_cast<double>(params.ReverbMix), -96.0, 0.0));
    const double seconds = std::clamp(static_cast<double>(params.ReverbTime), 0.001, 3000.0) / 1000.0;
    const double ratio = std::clamp(static_cast<double>(params.HighFreqRTRatio), 0.001, 0.999);
    double meanPowerGain = 0.0;
    for (std::size_t i = 0; i < LineCount; ++i) {
        const double m = static_cast<double>(lines_[i].Length());
        const double g = std::pow(10.0, -3.0 * m / (seconds * rate_));
        meanPowerGain += g * g / LineCount;
        const double r = std::pow(10.0, -3.0 * m / (seconds * ratio * rate_)) / g;
        const double b = (1.0 - r) / (1.0 + r);
        dampIn_[i] = static_cast<float>(g * (1.0 - b));
        dampPole_[i] = static_cast<float>(b);
    }
    meanPowerGain = std::max(meanPowerGain, 1e-12);
    wetScale_ = static_cast<float>(std::sqrt((1.0 - meanPowerGain) / (4.0 * meanPowerGain)));
}

// Per frame: diffuse each input, read and damp every line, mix them orthogonally, feed the
// mix back with the left input on the even lines and the right on the odd ones; the even
// lines make the left wet output, the odd lines the right one.
void Reverb::Process(std::span<float> frames) {
    std::array<float, LineCount> v{};
    for (std::size_t i = 0; i + 1 < frames.size(); i += 2) {
        const float left = diffusers_[1].Process(diffusers_[0].Process(frames[i] * inGain_));
        const float right = diffusers_[3].Process(diffusers_[2].Process(frames[i + 1] * inGain_));
        float wetLeft = 0.0f;
        float wetRight = 0.0f;
        for (std::size_t n = 0; n < LineCount; ++n) {
            dampState_[n] = dampIn_[n] * lines_[n].Oldest() + dampPole_[n] * dampState_[n];
            v[n] = dampState_[n];
        }
        wetLeft = v[0] - v[2] + v[4] - v[6];
        wetRight = v[1] - v[3] + v[5] - v[7];
        Hadamard8(v);
        for (std::size_t n = 0; n < LineCount; ++n) lines_[n].Write(v[n] + ((n & 1u) ? right : left));
        frames[i] += mix_ * wetScale_ * wetLeft;
        frames[i + 1] += mix_ * wetScale_ * wetRight;
    }
}

}  // namespace drellion
