// Generator entry for music/track.ogg: compose, render, master, encode and verify the looping track.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "generators.h"
#include "music/dsp_math.h"
#include "music/mastering.h"
#include "music/mixer.h"
#include "music/score.h"
#include "music/vorbis_codec.h"

namespace gen {
namespace {

constexpr double kTargetLufs = -16.0;
constexpr double kLimiterCeilingDb = -1.5;
// Vorbis may overshoot the limiter a little; the decoded track must stay under this.
constexpr double kDecodedPeakLimitDb = -1.1;
constexpr int kMaxEncodeAttempts = 4;
constexpr float kVorbisQuality = 0.45f;
constexpr int kStreamSerial = 0x44524C4E;

// Brings the loop to the target loudness with peaks held under the ceiling.
void MasterLoop(music::StereoBuffer& loop) {
    music::ApplyMasterTone(loop);
    const double ceiling = music::DbToGain(kLimiterCeilingDb);
    // Limiting lowers the loudness a little, so a second pass corrects what the first one lost.
    for (int pass = 0; pass < 2; ++pass) {
        music::ApplyGain(loop, music::DbToGain(kTargetLufs - music::IntegratedLoudness(loop)));
        music::LimitPeaks(loop, ceiling);
    }
}

// Writes the bytes to `path`, creating its folder.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

// Renders the track and writes it once its decoded form keeps the length and the peak margin.
void GenerateMusic(const std::filesystem::path& resources) {
    music::StereoBuffer loop = music::RenderLoop(music::ComposeTrack());
    MasterLoop(loop);
    const music::VorbisSettings settings{kVorbisQuality, kStreamSerial,
                                         {{"TITLE", "Drellion tunnel loop"}, {"ARTIST", "Drellion"}}};
    const double peakLimit = music::DbToGain(kDecodedPeakLimitDb);
    for (int attempt = 0; attempt < kMaxEncodeAttempts; ++attempt) {
        const std::vector<std::uint8_t> bytes = music::EncodeOggVorbis(loop, settings);
        const music::StereoBuffer decoded = music::DecodeOggVorbis(bytes);
        if (decoded.Frames() != loop.Frames()) {
            throw std::runtime_error("Vorbis round trip changed the track length");
        }
        const double decodedPeak = music::SamplePeak(decoded);
        if (decodedPeak <= peakLimit) {
            WriteFile(resources / "music" / "track.ogg", bytes);
            std::printf("music/track.ogg: %.2f s, %.1f LUFS, decoded peak %.2f dBFS, %zu bytes\n",
                        static_cast<double>(loop.Frames()) / music::kSampleRate, music::IntegratedLoudness(decoded),
                        music::GainToDb(decodedPeak), bytes.size());
            return;
        }
        // Pull the whole loop down by the overshoot (plus a little) and encode again.
        music::ApplyGain(loop, 0.98 * peakLimit / decodedPeak);
    }
    throw std::runtime_error("Vorbis overshoot kept the music above its peak limit");
}

}  // namespace gen
