// The channel's effect chain: at the shipped values it is transparent on the real track; new
// parameters reach the running effect; records of the wrong kind and unknown types are refused.
#include "music/effect_chain.h"

#include <gtest/gtest.h>

#include <iostream>

#include "music/sound_player.h"
#include "resources/find_resource.h"
#include "support/ogg_memory_decode.h"
#include "unit/music/audio_measures.h"

namespace drellion {
namespace {

using test::Db;

// A chain set up like the player's: three flat bands, then the reverb at -96 dB mix.
void AddShippedEffects(EffectChain& chain) {
    const int ids[4] = {chain.Add(FxTypeParamEq, 1), chain.Add(FxTypeParamEq, 1), chain.Add(FxTypeParamEq, 1),
                        chain.Add(FxTypeReverb, 1)};
    // The first three ids are the bands and the last is the reverb, because a braced list is
    // evaluated left to right.
    for (std::size_t band = 0; band < 3; ++band) {
        ASSERT_TRUE(chain.SetParameters(ids[band], EqParams{ShippedBandCentres[band], ShippedBandwidth, ShippedBandGain}));
    }
    ASSERT_TRUE(chain.SetParameters(ids[3], ShippedReverb));
}

TEST(EffectChain, TheShippedChainIsTransparentOnTheTrack) {
    const test::DecodedAudio track = test::DecodeOggVorbis(FindResource("TRACK", "MUS"));
    // The decoder gives one array per channel, while the chain takes interleaved samples: frame i
    // goes to 2i (left) and 2i + 1 (right).
    std::vector<float> input(2 * track.Frames());
    for (std::size_t i = 0; i < track.Frames(); ++i) {
        input[2 * i] = track.channels[0][i];
        input[2 * i + 1] = track.channels[1][i];
    }
    // Process works in place, so the untouched input is kept for the comparison.
    std::vector<float> output = input;
    EffectChain chain(44100);
    AddShippedEffects(chain);
    // Blocks of 1024 frames are 2048 floats, so each starts on a left sample. The last may be
    // shorter: 2500 frames (5000 floats) go through as 2048, 2048 and 904 floats.
    for (std::size_t start = 0; start < output.size(); start += 2 * 1024) {
        chain.Process(std::span<float>(output).subspan(start, std::min<std::size_t>(2 * 1024, output.size() - start)));
    }
    const double worst = Db(test::MaxDifference(input, output));
    std::cout << "[ figures  ] shipped chain on the whole track: largest difference " << worst << " dBFS\n";
    // -90 dB is a difference of about 0.00003, close to one 16-bit step.
    EXPECT_LT(worst, -90.0);
    // Identical buffers would measure -300 dB, the floor of Db, so this bound fails if the reverb
    // adds nothing.
    EXPECT_GT(worst, -200.0) << "the reverb is in the chain: its wet path leaves a trace far below the music";
}

TEST(EffectChain, NewParametersReachTheRunningEffects) {
    EffectChain chain(44100);
    const int band = chain.Add(FxTypeParamEq, 1);
    ASSERT_TRUE(chain.SetParameters(band, EqParams{1000, 18, 0}));
    std::vector<float> first = test::StereoSine(1000, 22050);
    // The flat pass gets the filter running before its gain changes.
    chain.Process(first);
    ASSERT_TRUE(chain.SetParameters(band, EqParams{1000, 18, 6}));
    std::vector<float> second = test::StereoSine(1000, 44100);
    const std::vector<float> input = second;
    chain.Process(second);
    // Only the second half second is measured, after the change has settled. The sine sits on the
    // band's centre, where the full 6 dB applies.
    EXPECT_NEAR(Db(test::ChannelRms(second, 0, 22050, 44100)) - Db(test::ChannelRms(input, 0, 22050, 44100)), 6.0, 0.05);
}

TEST(EffectChain, EveryAttachedEffectActsWithItsOwnParameters) {
    // Bands of +6, +6 and -9 dB at different priorities: all three act, +3 dB in all.
    EffectChain chain(44100);
    const int low = chain.Add(FxTypeParamEq, 0);
    const int high = chain.Add(FxTypeParamEq, 5);
    const int middle = chain.Add(FxTypeParamEq, 2);
    ASSERT_TRUE(chain.SetParameters(low, EqParams{1000, 12, 6}));
    ASSERT_TRUE(chain.SetParameters(high, EqParams{1000, 12, 6}));
    ASSERT_TRUE(chain.SetParameters(middle, EqParams{1000, 12, -9}));
    // The low amplitude leaves headroom: even after both +6 dB bands the peak is only about 0.4.
    std::vector<float> signal = test::StereoSine(1000, 44100, 0.1);
    const std::vector<float> input = signal;
    chain.Process(signal);
    // Gains in dB add up: losing a +6 band would give -3 dB, and losing the -9 band +12 dB.
    EXPECT_NEAR(Db(test::ChannelRms(signal, 0, 22050, 44100)) - Db(test::ChannelRms(input, 0, 22050, 44100)), 3.0, 0.05);
}

TEST(EffectChain, RefusesUnknownTypesAndRecordsOfTheOtherKind) {
    EffectChain chain(44100);
    EXPECT_EQ(chain.Add(3, 1), -1);
    const int band = chain.Add(FxTypeParamEq, 1);
    const int reverb = chain.Add(FxTypeReverb, 1);
    ASSERT_GE(band, 0);
    ASSERT_GE(reverb, 0);
    EXPECT_NE(band, reverb);
    EXPECT_FALSE(chain.SetParameters(band, ShippedReverb));
    EXPECT_FALSE(chain.SetParameters(reverb, EqParams{1000, 18, 0}));
    EXPECT_FALSE(chain.SetParameters(99, EqParams{1000, 18, 0}));
    // The refusals above leave the reverb able to take a record of its own kind.
    EXPECT_TRUE(chain.SetParameters(reverb, ShippedReverb));
}

}  // namespace
}  // namespace drellion
