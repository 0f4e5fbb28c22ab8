// The reverb: its tail lasts the reverb time, the top of it dies faster by the time ratio, the
// wet path sits at the mix and input gains below the dry signal, and the dry path is untouched.
#include "music/reverb.h"

#include <gtest/gtest.h>

#include <cmath>

#include "unit/music/audio_measures.h"

namespace drellion {
namespace {

using test::Db;

// The left output for a unit impulse on the left input, first `seconds`, dry sample removed.
std::vector<double> ImpulseTail(const ReverbParams& params, double seconds) {
    const auto frames = static_cast<std::size_t>(seconds * test::TestRate);
    std::vector<float> block(2 * frames, 0.0f);
    block[0] = 1.0f;
    Reverb reverb(44100, params);
    reverb.Process(block);
    std::vector<double> left(frames);
    for (std::size_t i = 0; i < frames; ++i) left[i] = block[2 * i];
    left[0] -= 1.0;
    return left;
}

// RMS level in dB of the wet part for `input` through a reverb with `params`.
double WetLevelDb(const ReverbParams& params, const std::vector<float>& input) {
    std::vector<float> block = input;
    Reverb reverb(44100, params);
    reverb.Process(block);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] -= input[i];
    const std::size_t frames = block.size() / 2;
    return Db(test::ChannelRms(block, 0, frames / 2, frames));
}

TEST(Reverb, TheTailLastsTheReverbTimeAcrossTheBand) {
    for (const float ms : {300.0f, 1200.0f, 2500.0f}) {
        const std::vector<double> tail = ImpulseTail({0, 0, ms, 0.999f}, 3.0 * ms / 1000.0 + 0.5);
        const double whole = test::DecayTime60(tail);
        const double low = test::DecayTime60(test::Butterworth(test::Butterworth(tail, 1000.0, false), 1000.0, false));
        EXPECT_NEAR(whole * 1000.0, ms, 0.15 * ms) << "reverb time " << ms << " ms, whole band";
        EXPECT_NEAR(low * 1000.0, ms, 0.15 * ms) << "reverb time " << ms << " ms, below 1 kHz";
    }
}

TEST(Reverb, TheHighFrequencyTailDiesFasterByTheTimeRatio) {
    struct Case {
        float ratio;
        double low, high;  // expected decay times (s) below 500 Hz and above 12 kHz
    };
    for (const Case& c : {Case{0.1f, 1.2, 0.12}, Case{0.5f, 1.2, 0.6}}) {
        const std::vector<double> tail = ImpulseTail({0, 0, 1200.0f, c.ratio}, 4.0);
        const double low = test::DecayTime60(test::Butterworth(test::Butterworth(tail, 500.0, false), 500.0, false));
        const double high = test::DecayTime60(test::Butterworth(test::Butterworth(tail, 12000.0, true), 12000.0, true));
        EXPECT_NEAR(low, c.low, 0.2 * c.low) << "ratio " << c.ratio;
        EXPECT_NEAR(high, c.high, 0.35 * c.high) << "ratio " << c.ratio;
    }
}

TEST(Reverb, TheWetPathSitsAtTheMixAndInputGains) {
    const std::vector<float> noise = test::StereoNoise(2 * 44100);
    const double reference = WetLevelDb({0, 0, 1200, 0.1f}, noise);
    const ReverbParams cases[] = {{0, -20, 1200, 0.1f}, {-12, 0, 1200, 0.1f}, {-6, -30, 1200, 0.1f}, {0, -96, 1200, 0.1f}};
    for (const ReverbParams& params : cases) {
        EXPECT_NEAR(WetLevelDb(params, noise) - reference, params.InGain + params.ReverbMix, 0.1)
            << params.InGain << " dB in, " << params.ReverbMix << " dB mix";
    }
}

TEST(Reverb, TheWetLevelHardlyDependsOnTheReverbTime) {
    const std::vector<float> noise = test::StereoNoise(3 * 44100);
    const double input = Db(test::ChannelRms(noise, 0, 0, 3 * 44100));
    for (const float ms : {100.0f, 1200.0f, 3000.0f}) {
        EXPECT_NEAR(WetLevelDb({0, 0, ms, 0.999f}, noise), input, 4.0) << ms << " ms";
    }
}

TEST(Reverb, TheDryPathIsUntouchedUntilTheFirstEcho) {
    std::vector<float> block = test::StereoNoise(200);
    const std::vector<float> input = block;
    Reverb reverb(44100, {0, 0, 1200, 0.1f});
    reverb.Process(block);
    EXPECT_EQ(block, input) << "the shortest path through the diffusers is longer than 200 frames";
}

}  // namespace
}  // namespace drellion
