// Short-time spectra with a plain radix-2 FFT, summed over the stretch.
#include "music/spectrum_figures.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

namespace gen::music {
namespace {

constexpr std::size_t kFrame = 4096;
constexpr std::size_t kHop = kFrame / 2;
constexpr double kTopHz = 4000.0;

// In-place iterative FFT of a power-of-two length.
void Fft(std::vector<std::complex<double>>& data) {
    const std::size_t n = data.size();
    // Bit-reversal reordering: j counts in step with i, but carries from the top bit downwards.
    // For n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair from being
    // exchanged twice.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(data[i], data[j]);
    }
    // Each round joins neighbouring transforms of half the length into one, which is why n must be
    // a power of two.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const double angle = -2.0 * std::numbers::pi / static_cast<double>(length);
        const std::complex<double> step(std::cos(angle), std::sin(angle));
        for (std::size_t start = 0; start < n; start += length) {
            std::complex<double> twiddle(1.0, 0.0);
            for (std::size_t k = 0; k < length / 2; ++k) {
                const std::complex<double> odd = data[start + k + length / 2] * twiddle;
                // The upper half is written first because both results need the old data[start +
                // k].
                data[start + k + length / 2] = data[start + k] - odd;
                data[start + k] += odd;
                twiddle *= step;
            }
        }
    }
}

}  // namespace

SpectrumFigures MeasureSpectrum(std::span<const float> samples, int sampleRate) {
    std::vector<double> window(kFrame);
    for (std::size_t i = 0; i < kFrame; ++i) {
        // Dividing by kFrame rather than kFrame - 1 makes the Hann window periodic, so windows
        // half a frame apart add up to exactly 1.
        window[i] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kFrame);
    }
    const double binHz = static_cast<double>(sampleRate) / kFrame;
    double weightedHz = 0.0, topPower = 0.0, power = 0.0;
    std::vector<std::complex<double>> frame(kFrame);
    // Only whole frames are analysed: 10000 samples give frames at 0, 2048 and 4096, and the
    // samples from 8192 on count only towards the RMS. Under 4096 samples, both spectral figures
    // are 0.
    for (std::size_t begin = 0; begin + kFrame <= samples.size(); begin += kHop) {
        for (std::size_t i = 0; i < kFrame; ++i) frame[i] = samples[begin + i] * window[i];
        Fft(frame);
        // Bin 0 is skipped so that a constant offset doesn't pull the centroid down; the bins
        // above the middle mirror the lower ones for real input.
        for (std::size_t k = 1; k < kFrame / 2; ++k) {
            const double hz = binHz * static_cast<double>(k);
            const double bin = std::norm(frame[k]);
            // Power is pooled over all frames before dividing, so loud frames weigh more than
            // quiet ones.
            weightedHz += hz * bin;
            power += bin;
            if (hz >= kTopHz) topPower += bin;
        }
    }
    double sumOfSquares = 0.0;
    for (float sample : samples) sumOfSquares += static_cast<double>(sample) * sample;
    const double rms = samples.empty() ? 0.0 : std::sqrt(sumOfSquares / static_cast<double>(samples.size()));
    // Silence has no power to divide by and reports 0 for both ratios; the RMS floor of 1e-12
    // stops the level at -240 dB.
    return {power > 0.0 ? weightedHz / power : 0.0, power > 0.0 ? topPower / power : 0.0,
            20.0 * std::log10(std::max(rms, 1e-12))};
}

}  // namespace gen::music
