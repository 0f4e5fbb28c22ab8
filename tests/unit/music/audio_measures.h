// Measurements on interleaved stereo float blocks shared by the music tests: signals, levels,
// decay times and the distance between two recordings.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace drellion::test {

inline constexpr double TestRate = 44100.0;

// Level in dB of a linear amplitude (floor at -300 dB).
inline double Db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-15)); }

// `frames` stereo frames of a sine at `hz` with peak `amplitude` on both channels.
inline std::vector<float> StereoSine(double hz, std::size_t frames, double amplitude = 0.5) {
    std::vector<float> out(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const auto x = static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / TestRate));
        out[2 * i] = x;
        out[2 * i + 1] = x;
    }
    return out;
}

// `frames` stereo frames of reproducible white noise in [-amplitude, amplitude].
inline std::vector<float> StereoNoise(std::size_t frames, double amplitude = 0.5, std::uint32_t seed = 12345) {
    std::vector<float> out(2 * frames);
    for (float& x : out) {
        seed = seed * 1664525u + 1013904223u;
        x = static_cast<float>(amplitude * (static_cast<double>(seed >> 8) / 8388608.0 - 1.0));
    }
    return out;
}

// RMS of channel `channel` over frames [begin, end).
inline double ChannelRms(std::span<const float> frames, std::size_t channel, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(frames[2 * i + channel]) * frames[2 * i + channel];
    return std::sqrt(sum / static_cast<double>(end - begin));
}

// Largest |a[i] − b[i]| over the common length.
inline double MaxDifference(std::span<const float> a, std::span<const float> b) {
    double worst = 0.0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) {
        worst = std::max(worst, std::fabs(static_cast<double>(a[i]) - b[i]));
    }
    return worst;
}

// Time in seconds for the energy of `signal` (one channel, from its start) to fall by 60 dB,
// from a straight-line fit of Schroeder's backward-integrated decay between -5 and -35 dB.
inline double DecayTime60(const std::vector<double>& signal) {
    std::vector<double> remaining(signal.size() + 1, 0.0);
    for (std::size_t i = signal.size(); i-- > 0;) remaining[i] = remaining[i + 1] + signal[i] * signal[i];
    double sumT = 0.0, sumL = 0.0, sumTT = 0.0, sumTL = 0.0, count = 0.0;
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double level = 10.0 * std::log10(std::max(remaining[i] / remaining[0], 1e-300));
        if (level > -5.0 || level < -35.0) continue;
        const double t = static_cast<double>(i) / TestRate;
        sumT += t;
        sumL += level;
        sumTT += t * t;
        sumTL += t * level;
        count += 1.0;
    }
    const double slope = (count * sumTL - sumT * sumL) / (count * sumTT - sumT * sumT);  // dB per second
    return -60.0 / slope;
}

// Cookbook biquad low-pass (`highPass` false) or high-pass at `hz`, Q = 1/sqrt(2), over `x`.
inline std::vector<double> Butterworth(const std::vector<double>& x, double hz, bool highPass) {
    const double w = 2.0 * std::numbers::pi * hz / TestRate;
    const double alpha = std::sin(w) / std::sqrt(2.0);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    const double edge = highPass ? (1.0 + c) / 2.0 : (1.0 - c) / 2.0;
    const double b0 = edge / a0, b1 = (highPass ? -2.0 : 2.0) * edge / a0, b2 = edge / a0;
    const double a1 = -2.0 * c / a0, a2 = (1.0 - alpha) / a0;
    std::vector<double> y(x.size());
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        y[i] = b0 * x[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x[i];
        y2 = y1;
        y1 = y[i];
    }
    return y;
}

}  // namespace drellion::test
