// The embedded music track: format and length, headroom, a seamless loop point, and that it is
// music (dynamics between sections, a bass, a soft top) rather than silence or a steady tone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "resources/find_resource.h"
#include "support/ogg_memory_decode.h"

namespace drellion {
namespace {

using test::DecodedAudio;
using Channels = std::vector<std::vector<float>>;

constexpr long kSampleRate = 44100;
constexpr std::size_t kSeamWindow = 4410;  // 100 ms on each side of the loop point
constexpr double kSeamStepLimit = 3.0;     // times the RMS sample-to-sample step around the seam

// The track as the saver plays it, decoded once for all the tests.
const DecodedAudio& Track() {
    static const DecodedAudio track = test::DecodeOggVorbis(FindResource("TRACK", "MUS"));
    return track;
}

// Level in dB of a linear amplitude.
double Db(double amplitude) { return 20.0 * std::log10(std::max(amplitude, 1e-12)); }

// RMS over both channels of the samples [begin, end).
double Rms(const Channels& channels, std::size_t begin, std::size_t end) {
    double sum = 0.0;
    for (const auto& channel : channels) {
        for (std::size_t i = begin; i < end; ++i) sum += static_cast<double>(channel[i]) * channel[i];
    }
    return std::sqrt(sum / static_cast<double>(channels.size() * (end - begin)));
}

// How the step from the last sample back to the first compares with the steps around it.
struct SeamFigures {
    double seamStep;     // |x[0] - x[length - 1]|
    double typicalStep;  // RMS of the steps within the window on both sides
    double largestStep;  // the largest of those steps
};

// Measures the loop point of `samples[0, length)` played over and over.
SeamFigures MeasureSeam(const std::vector<float>& samples, std::size_t length) {
    SeamFigures figures{std::fabs(samples[0] - samples[length - 1]), 0.0, 0.0};
    double sumOfSquares = 0.0;
    std::size_t count = 0;
    // Takes the step from sample i to sample i + 1 into the neighbourhood figures.
    const auto addStep = [&](std::size_t i) {
        const double step = std::fabs(samples[i + 1] - samples[i]);
        sumOfSquares += step * step;
        figures.largestStep = std::max(figures.largestStep, step);
        ++count;
    };
    for (std::size_t i = length - kSeamWindow; i + 1 < length; ++i) addStep(i);
    for (std::size_t i = 0; i < kSeamWindow; ++i) addStep(i);
    figures.typicalStep = std::sqrt(sumOfSquares / static_cast<double>(count));
    return figures;
}

// True when the loop point is an ordinary step of the music: within a small multiple of the
// typical step there and no larger than the largest step nearby.
bool SeamIsSmooth(const SeamFigures& figures) {
    return figures.seamStep <= kSeamStepLimit * figures.typicalStep && figures.seamStep <= figures.largestStep;
}

// True when every channel loops smoothly over its first `length` samples.
bool LoopsSmoothly(const Channels& channels, std::size_t length) {
    return std::all_of(channels.begin(), channels.end(),
                       [length](const auto& channel) { return SeamIsSmooth(MeasureSeam(channel, length)); });
}

// RBJ biquad used to split the track into bands.
class Biquad {
public:
    // High-pass (`highPass`) or low-pass Butterworth section at `hz`.
    Biquad(double hz, bool highPass) {
        const double w = 2.0 * std::numbers::pi * hz / kSampleRate;
        const double alpha = std::sin(w) / std::sqrt(2.0);
        const double cw = std::cos(w);
        const double a0 = 1.0 + alpha;
        const double edge = highPass ? (1.0 + cw) / 2.0 : (1.0 - cw) / 2.0;
        b0_ = edge / a0;
        b1_ = (highPass ? -2.0 : 2.0) * edge / a0;
        b2_ = edge / a0;
        a1_ = -2.0 * cw / a0;
        a2_ = (1.0 - alpha) / a0;
    }

    // Filters one sample.
    double Process(double x) {
        const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return y;
    }

private:
    double b0_, b1_, b2_, a1_, a2_;
    double x1_ = 0.0, x2_ = 0.0, y1_ = 0.0, y2_ = 0.0;
};

// RMS of the track through a 4-pole high-pass or low-pass at `hz`, relative to the whole track, in dB.
double BandLevelDb(const Channels& channels, double hz, bool highPass) {
    Channels band;
    for (const auto& channel : channels) {
        Biquad first(hz, highPass);
        Biquad second(hz, highPass);
        auto& filtered = band.emplace_back(channel.size());
        for (std::size_t i = 0; i < channel.size(); ++i) {
            filtered[i] = static_cast<float>(second.Process(first.Process(channel[i])));
        }
    }
    return Db(Rms(band, 0, band[0].size())) - Db(Rms(channels, 0, channels[0].size()));
}

TEST(MusicTrack, IsStereoAt44100HzAndOneAndAHalfToThreeMinutesLong) {
    const DecodedAudio& track = Track();
    EXPECT_EQ(track.sampleRate, kSampleRate);
    ASSERT_EQ(track.channelCount, 2);
    ASSERT_EQ(track.channels.size(), 2u);
    EXPECT_EQ(track.channels[0].size(), track.channels[1].size());
    // A player that loops by seeking trusts the declared length; it must be what decodes.
    EXPECT_EQ(static_cast<std::int64_t>(track.Frames()), track.declaredFrames);
    const double seconds = static_cast<double>(track.Frames()) / kSampleRate;
    EXPECT_GE(seconds, 90.0);
    EXPECT_LE(seconds, 180.0);
}

TEST(MusicTrack, PeaksAtLeastOneDecibelBelowFullScale) {
    double peak = 0.0;
    for (const auto& channel : Track().channels) {
        for (float sample : channel) peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    }
    EXPECT_LE(peak, std::pow(10.0, -1.0 / 20.0)) << "peak " << Db(peak) << " dBFS";
}

TEST(MusicTrack, LoopPointIsAsSmoothAsTheMusicAroundIt) {
    const DecodedAudio& track = Track();
    ASSERT_GT(track.Frames(), 2 * kSeamWindow);
    for (std::size_t c = 0; c < track.channels.size(); ++c) {
        const SeamFigures figures = MeasureSeam(track.channels[c], track.Frames());
        EXPECT_TRUE(SeamIsSmooth(figures)) << "channel " << c << ": step over the loop point " << figures.seamStep
                                           << ", typical step " << figures.typicalStep << ", largest nearby "
                                           << figures.largestStep;
    }
}

TEST(MusicTrack, SeamCheckFlagsCutsAndClicks) {
    const Channels& channels = Track().channels;
    const std::size_t frames = Track().Frames();
    ASSERT_GT(frames, 300000u);
    // Ending the loop early cuts the waveform wherever it is; only a rare cut lands on a matching value.
    int cuts = 0;
    int flagged = 0;
    for (double cut = 50.0; cut < 250000.0; cut *= 1.1) {
        ++cuts;
        if (!LoopsSmoothly(channels, frames - static_cast<std::size_t>(cut))) ++flagged;
    }
    EXPECT_GE(flagged * 10, cuts * 9) << flagged << " of " << cuts << " cut loops flagged";

    const struct {
        const char* fault;
        std::function<void(Channels&)> apply;
    } damaged[] = {
        {"a click on the last sample", [](Channels& c) { c[0].back() += 0.05f; }},
        {"the start rendered from silence", [](Channels& c) {
             for (auto& channel : c) std::fill_n(channel.begin(), 441, 0.0f);
         }},
    };
    for (const auto& version : damaged) {
        Channels copy = channels;
        version.apply(copy);
        EXPECT_FALSE(LoopsSmoothly(copy, frames)) << version.fault;
    }
}

TEST(MusicTrack, IsMusicRatherThanSilenceOrASteadySignal) {
    const Channels& channels = Track().channels;
    const std::size_t frames = Track().Frames();
    double peak = 0.0;
    for (const auto& channel : channels) {
        for (float sample : channel) peak = std::max(peak, static_cast<double>(std::fabs(sample)));
    }
    const double rmsDb = Db(Rms(channels, 0, frames));
    EXPECT_GE(rmsDb, -24.0);
    EXPECT_LE(rmsDb, -12.0);
    // Music has peaks well above its average level; a tone or a square wave does not.
    EXPECT_GE(Db(peak) - rmsDb, 9.0);
    // Sections differ: the quietest ten seconds sit clearly below the loudest.
    const std::size_t window = 10 * kSampleRate;
    double quietest = 0.0;
    double loudest = -200.0;
    for (std::size_t begin = 0; begin + window <= frames; begin += window) {
        const double level = Db(Rms(channels, begin, begin + window));
        quietest = std::min(quietest, level);
        loudest = std::max(loudest, level);
    }
    EXPECT_GE(loudest - quietest, 3.0) << "ten-second levels from " << quietest << " to " << loudest << " dBFS";
}

TEST(MusicTrack, HasABassButNoHarshTop) {
    const Channels& channels = Track().channels;
    const double bassDb = BandLevelDb(channels, 150.0, false);
    EXPECT_GE(bassDb, -15.0) << "too little below 150 Hz";
    EXPECT_LE(bassDb, -2.0) << "the bass booms";
    EXPECT_LE(BandLevelDb(channels, 8000.0, true), -25.0) << "too much above 8 kHz";
}

}  // namespace
}  // namespace drellion
