// `drellion_resgen --music-table TRACK.ogg`: the spectral figures of every section of a track.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "generators.h"
#include "music/score.h"
#include "music/spectrum_figures.h"
#include "music/track_sections.h"
#include "music/vorbis_codec.h"

namespace gen {

// Decodes the track to memory, mixes it to mono and prints one Markdown row per section to stdout.
// Reading and decoding come before the header is printed, so an unreadable file or a failed decode
// throws without leaving half a table.
void PrintMusicTable(const std::filesystem::path& track) {
    std::ifstream file(track, std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + track.string());
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    const music::StereoBuffer decoded = music::DecodeOggVorbis(bytes);
    std::vector<float> mid(decoded.Frames());
    // Content in opposite phase between the sides cancels here, so none of the figures count it.
    for (std::size_t i = 0; i < mid.size(); ++i) mid[i] = 0.5f * (decoded.left[i] + decoded.right[i]);

    std::printf("| Section | Bars | Seconds | Spectral centroid | Energy above 4 kHz | RMS |\n");
    std::printf("|---|---|---|---|---|---|\n");
    for (const music::TrackSection& section : music::kTrackSections) {
        const auto begin = static_cast<std::size_t>(section.firstBar * music::kBarSamples);
        // A track ending inside a section is measured up to its last sample; the seconds column
        // shows that shortened end, the bars column the nominal one.
        const auto end = std::min(mid.size(), static_cast<std::size_t>(section.endBar * music::kBarSamples));
        // Skips sections past the track's end, where the unsigned `end - begin` would wrap.
        if (begin >= end) continue;
        const music::SpectrumFigures figures =
            music::MeasureSpectrum(std::span<const float>(mid).subspan(begin, end - begin), music::kSampleRate);
        std::printf("| %s | %d-%d | %.0f-%.0f s | %.0f Hz | %.2f %% | %.1f dB |\n", section.name, section.firstBar,
                    section.endBar, static_cast<double>(begin) / music::kSampleRate,
                    static_cast<double>(end) / music::kSampleRate, figures.centroidHz,
                    100.0 * figures.shareAbove4kHz, figures.rmsDb);
    }
}

}  // namespace gen
