// The embedded track's sections measured the way `drellion_resgen --music-table` prints them:
// a full band with a real top in the middle, no muffled pad-only stretches anywhere.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <span>
#include <vector>

#include "resources/find_resource.h"
#include "support/ogg_memory_decode.h"
#include "tools/music/spectrum_figures.h"
#include "tools/music/track_sections.h"

namespace drellion {
namespace {

using gen::music::MeasureSpectrum;
using gen::music::SectionRole;
using gen::music::SpectrumFigures;
using gen::music::TrackSection;

constexpr int kSampleRate = 44100;

// The track's mid channel, decoded once.
const std::vector<float>& TrackMid() {
    static const std::vector<float> mid = [] {
        const test::DecodedAudio track = test::DecodeOggVorbis(FindResource("TRACK", "MUS"));
        std::vector<float> sum(track.Frames());
        for (std::size_t i = 0; i < sum.size(); ++i) sum[i] = 0.5f * (track.channels[0][i] + track.channels[1][i]);
        return sum;
    }();
    return mid;
}

// `seconds` of a sum of sines at the given frequencies and amplitudes.
std::vector<float> Tones(std::initializer_list<std::pair<double, double>> tones, double seconds) {
    std::vector<float> samples(static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < samples.size(); ++i) {
        double value = 0.0;
        for (const auto& [hz, amplitude] : tones) {
            value += amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / kSampleRate);
        }
        samples[i] = static_cast<float>(value);
    }
    return samples;
}

TEST(SpectrumFigures, PlaceTheCentroidAndTheTopShareWhereThePowerIs) {
    const struct {
        const char* signal;
        std::vector<float> samples;
        double centroidHz;
        double shareAbove4kHz;
        double rmsDb;
    } cases[] = {
        {"1 kHz", Tones({{1000.0, 0.5}}, 2.0), 1000.0, 0.0, -9.03},
        {"6 kHz", Tones({{6000.0, 0.5}}, 2.0), 6000.0, 1.0, -9.03},
        // Equal power at 500 Hz and 5 kHz: the power-weighted mean is half way, half of it on top.
        {"500 Hz + 5 kHz", Tones({{500.0, 0.25}, {5000.0, 0.25}}, 2.0), 2750.0, 0.5, -12.04},
        // A tone ten times weaker barely moves a power-weighted centroid.
        {"200 Hz + weak 8 kHz", Tones({{200.0, 0.5}, {8000.0, 0.05}}, 2.0), 278.0, 0.0099, -9.0},
    };
    for (const auto& c : cases) {
        const SpectrumFigures figures = MeasureSpectrum(c.samples, kSampleRate);
        EXPECT_NEAR(figures.centroidHz, c.centroidHz, 0.02 * c.centroidHz) << c.signal;
        EXPECT_NEAR(figures.shareAbove4kHz, c.shareAbove4kHz, 0.005) << c.signal;
        EXPECT_NEAR(figures.rmsDb, c.rmsDb, 0.1) << c.signal;
    }
}

TEST(MusicTrack, SectionsSoundOpenWithARealTopWhereTheBandPlays) {
    const std::vector<float>& mid = TrackMid();
    const std::size_t barFrames = mid.size() / static_cast<std::size_t>(gen::music::kTrackSections.back().endBar);
    std::printf("| Section | Bars | Spectral centroid | Energy above 4 kHz | RMS |\n");
    for (const TrackSection& section : gen::music::kTrackSections) {
        const std::span<const float> samples =
            std::span(mid).subspan(section.firstBar * barFrames, (section.endBar - section.firstBar) * barFrames);
        const SpectrumFigures figures = MeasureSpectrum(samples, kSampleRate);
        std::printf("| %s | %d-%d | %.0f Hz | %.2f %% | %.1f dB |\n", section.name, section.firstBar, section.endBar,
                    figures.centroidHz, 100.0 * figures.shareAbove4kHz, figures.rmsDb);
        if (section.role == SectionRole::Full) {
            EXPECT_GE(figures.centroidHz, 1000.0) << section.name;
            EXPECT_LE(figures.centroidHz, 3000.0) << section.name;
            EXPECT_GE(figures.shareAbove4kHz, 0.02) << section.name;
            EXPECT_LE(figures.shareAbove4kHz, 0.15) << section.name;
        } else {
            EXPECT_GE(figures.centroidHz, 600.0) << section.name;
        }
    }
}

TEST(MusicTrack, NoFifteenSecondsWithoutATop) {
    // A pad on its own has next to nothing above 4 kHz (the old intro: 0.00002 %); something that
    // rustles, ticks or sweeps must play in every stretch of fifteen seconds, across the loop point too.
    const std::vector<float>& mid = TrackMid();
    const std::size_t seconds = mid.size() / kSampleRate;
    // Power and power above 4 kHz of every second, then summed over each fifteen of them in a row.
    std::vector<double> power(seconds);
    std::vector<double> top(seconds);
    for (std::size_t second = 0; second < seconds; ++second) {
        const SpectrumFigures figures = MeasureSpectrum(std::span(mid).subspan(second * kSampleRate, kSampleRate), kSampleRate);
        power[second] = std::pow(10.0, figures.rmsDb / 10.0);
        top[second] = power[second] * figures.shareAbove4kHz;
    }
    double quietest = 1.0;
    std::size_t quietestAt = 0;
    for (std::size_t first = 0; first < seconds; ++first) {
        double windowPower = 0.0;
        double windowTop = 0.0;
        for (std::size_t i = 0; i < 15; ++i) {
            windowPower += power[(first + i) % seconds];
            windowTop += top[(first + i) % seconds];
        }
        if (windowTop / windowPower < quietest) {
            quietest = windowTop / windowPower;
            quietestAt = first;
        }
    }
    EXPECT_GE(quietest, 0.005) << "the fifteen seconds from " << quietestAt << " s have " << 100.0 * quietest
                               << " % of their energy above 4 kHz";
}

}  // namespace
}  // namespace drellion
