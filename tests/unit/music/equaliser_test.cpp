// The peaking band: flat at 0 dB, its gain at the centre, half its gain at the band edges given
// in semitones, and nothing far away.
#include "music/peaking_equaliser.h"

#include <gtest/gtest.h>

#include <cmath>

#include "unit/music/audio_measures.h"

namespace drellion {
namespace {

using test::Db;

// Gain in dB of a band with `params` for a sine at `hz`, measured after the filter settled.
double MeasuredGainDb(const EqParams& params, double hz) {
    constexpr std::size_t frames = 44100;
    std::vector<float> signal = test::StereoSine(hz, frames);
    const std::vector<float> input = signal;
    PeakingEqualiser band(44100, params);
    band.Process(signal);
    const std::size_t settled = frames / 2;
    return Db(test::ChannelRms(signal, 0, settled, frames)) - Db(test::ChannelRms(input, 0, settled, frames));
}

TEST(Equaliser, AFlatBandPassesTheSignalUnchanged) {
    const EqParams bands[] = {{125, 18, 0}, {1000, 18, 0}, {8000, 18, 0}, {80, 1, 0}, {16000, 36, 0}, {440, 0.5f, 0}};
    const std::vector<float> input = test::StereoNoise(44100);
    for (const EqParams& params : bands) {
        std::vector<float> output = input;
        PeakingEqualiser band(44100, params);
        band.Process(output);
        EXPECT_LT(test::MaxDifference(input, output), 1e-6) << params.Center << " Hz, " << params.Bandwidth << " semitones";
    }
}

TEST(Equaliser, TheBandGivesItsGainAtTheCentreFrequency) {
    const EqParams bands[] = {{125, 18, 6}, {1000, 18, 6}, {8000, 18, 6}, {1000, 18, -6}, {1000, 6, 12}, {8000, 24, -12}};
    for (const EqParams& params : bands) {
        EXPECT_NEAR(MeasuredGainDb(params, params.Center), params.Gain, 0.05) << params.Center << " Hz, " << params.Gain << " dB";
    }
}

TEST(Equaliser, TheBandwidthInSemitonesSpansTheHalfGainPoints) {
    const EqParams bands[] = {{1000, 12, 12}, {1000, 18, 12}, {500, 24, -12}};
    for (const EqParams& params : bands) {
        const double half = std::pow(2.0, params.Bandwidth / 24.0);  // half the bandwidth, as a frequency ratio
        for (const double hz : {params.Center / half, params.Center * half}) {
            EXPECT_NEAR(MeasuredGainDb(params, hz), params.Gain / 2.0, 0.3) << params.Bandwidth << " semitones at " << hz << " Hz";
        }
        EXPECT_NEAR(MeasuredGainDb(params, params.Center / 16.0), 0.0, 0.5) << "far below the band";
    }
}

TEST(Equaliser, NewParametersChangeTheBandWithoutRestartingIt) {
    PeakingEqualiser band(44100, {1000, 18, 0});
    band.Configure(EqParams{1000, 18, 6});
    band.Configure(ReverbParams{0, 0, 1000, 0.5f});  // another effect's record: ignored
    std::vector<float> signal = test::StereoSine(1000, 44100);
    const std::vector<float> input = signal;
    band.Process(signal);
    EXPECT_NEAR(Db(test::ChannelRms(signal, 1, 22050, 44100)) - Db(test::ChannelRms(input, 1, 22050, 44100)), 6.0, 0.05);
}

}  // namespace
}  // namespace drellion
