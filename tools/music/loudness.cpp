// Integrated loudness after ITU-R BS.1770-4, with the K-weighting filters designed for 44.1 kHz.
#include <algorithm>
#include <cmath>
#include <vector>

#include "music/dsp_math.h"
#include "music/filters.h"
#include "music/mastering.h"

namespace gen::music {
namespace {

constexpr double kBlockSeconds = 0.4;
constexpr int kSubBlocksPerBlock = 4;  // blocks overlap by 75 %
constexpr double kAbsoluteGateLufs = -70.0;
constexpr double kRelativeGateDb = -10.0;

// Stage 1 of K-weighting: the +4 dB head-related high shelf (BS.1770 analogue prototype).
Biquad KWeightShelf() {
    const double k = std::tan(kPi * 1681.974450955533 / kSampleRate);
    const double q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return Biquad((vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                  2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
}

// Stage 2 of K-weighting: the RLB high-pass near 38 Hz.
Biquad KWeightHighPass() {
    const double k = std::tan(kPi * 38.13547087602444 / kSampleRate);
    const double q = 0.5003270373238773;
    const double a0 = 1.0 + k / q + k * k;
    return Biquad(1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0);
}

// Mean square of the K-weighted channel over consecutive 100 ms sub-blocks (loop end warms the filters).
std::vector<double> SubBlockPower(const std::vector<float>& samples, std::size_t subBlock) {
    Biquad shelf = KWeightShelf();
    Biquad highPass = KWeightHighPass();
    const std::size_t frames = samples.size();
    for (std::size_t i = frames - std::min(frames, static_cast<std::size_t>(kSampleRate)); i < frames; ++i) {
        highPass.Process(shelf.Process(samples[i]));
    }
    std::vector<double> power(frames / subBlock, 0.0);
    for (std::size_t i = 0; i < power.size() * subBlock; ++i) {
        const double weighted = highPass.Process(shelf.Process(samples[i]));
        power[i / subBlock] += weighted * weighted / static_cast<double>(subBlock);
    }
    return power;
}

// Loudness of a mean-square power.
double PowerToLufs(double power) { return -0.691 + 10.0 * std::log10(std::max(power, 1e-30)); }

}  // namespace

// Gated mean of the 400 ms block powers, summed over both channels.
double IntegratedLoudness(const StereoBuffer& loop) {
    const auto subBlock = static_cast<std::size_t>(kBlockSeconds * kSampleRate / kSubBlocksPerBlock);
    const std::vector<double> left = SubBlockPower(loop.left, subBlock);
    const std::vector<double> right = SubBlockPower(loop.right, subBlock);
    std::vector<double> blocks;
    for (std::size_t start = 0; start + kSubBlocksPerBlock <= left.size(); ++start) {
        double power = 0.0;
        for (std::size_t j = start; j < start + kSubBlocksPerBlock; ++j) power += (left[j] + right[j]) / kSubBlocksPerBlock;
        blocks.push_back(power);
    }
    // Gated mean of block powers above `threshold` LUFS.
    auto gatedMean = [&blocks](double threshold) {
        double sum = 0.0;
        std::size_t count = 0;
        for (double power : blocks) {
            if (PowerToLufs(power) > threshold) {
                sum += power;
                ++count;
            }
        }
        return count == 0 ? 0.0 : sum / static_cast<double>(count);
    };
    const double relativeGate = PowerToLufs(gatedMean(kAbsoluteGateLufs)) + kRelativeGateDb;
    return PowerToLufs(gatedMean(std::max(kAbsoluteGateLufs, relativeGate)));
}

}  // namespace gen::music
