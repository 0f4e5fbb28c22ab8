// The decoders: the track read through its loop point continues with its first frame, sample
// for sample; without looping it stops at its length; a tracker module loops the same way.
#include "music/module_source.h"
#include "music/vorbis_source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "resources/find_resource.h"
#include "support/ogg_memory_decode.h"
#include "support/temp_folder.h"
#include "unit/music/audio_measures.h"
#include "unit/music/tiny_module.h"

namespace drellion {
namespace {

// The embedded track decoded in memory: the reference every decode is held against.
const test::DecodedAudio& Track() {
    static const test::DecodedAudio track = test::DecodeOggVorbis(FindResource("TRACK", "MUS"));
    return track;
}

// The track's bytes as a string, to write into a file.
std::string TrackBytes() {
    const auto bytes = FindResource("TRACK", "MUS");
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Reads `frames` frames from `source` in blocks of `block` frames (an odd size, so the loop
// point falls inside a block); stops early if the source does.
std::vector<float> ReadFrames(SampleSource& source, std::size_t frames, std::size_t block = 999) {
    std::vector<float> out(2 * frames);
    std::size_t done = 0;
    while (done < frames) {
        const std::size_t want = std::min(block, frames - done);
        const std::size_t got = source.Read(std::span<float>(out.data() + 2 * done, 2 * want));
        done += got;
        if (got < want) break;
    }
    out.resize(2 * done);
    return out;
}

// The first frame index where `decoded` differs from the track played in a loop, or -1.
long FirstMismatch(const std::vector<float>& decoded, bool sixteenBit) {
    const auto& channels = Track().channels;
    const std::size_t length = Track().Frames();
    for (std::size_t i = 0; i < decoded.size() / 2; ++i) {
        for (std::size_t c = 0; c < 2; ++c) {
            const float expected = channels[c][i % length];
            if (decoded[2 * i + c] != (sixteenBit ? Quantise16(expected) : expected)) return static_cast<long>(i);
        }
    }
    return -1;
}

TEST(MusicLoop, TheStreamContinuesWithItsFirstFrameAtTheLoopPoint) {
    test::TempFolder folder;
    const auto path = folder.Write("track.mus", TrackBytes());
    const std::size_t length = Track().Frames();
    ASSERT_EQ(static_cast<std::int64_t>(length), Track().declaredFrames);
    for (const bool sixteenBit : {false, true}) {
        auto source = VorbisSource::Open(path, true, sixteenBit);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->SampleRate(), 44100);
        // The whole track, the loop point and a second into the next pass.
        const std::vector<float> decoded = ReadFrames(*source, length + 44100);
        ASSERT_EQ(decoded.size(), 2 * (length + 44100));
        EXPECT_EQ(FirstMismatch(decoded, sixteenBit), -1) << (sixteenBit ? "16-bit" : "float");
    }
}

TEST(MusicLoop, WithoutLoopingTheStreamEndsAtItsLength) {
    test::TempFolder folder;
    auto source = VorbisSource::Open(folder.Write("track.mus", TrackBytes()), false, false);
    ASSERT_NE(source, nullptr);
    const std::vector<float> decoded = ReadFrames(*source, Track().Frames() + 10000);
    EXPECT_EQ(decoded.size() / 2, Track().Frames());
    std::vector<float> more(200);
    EXPECT_EQ(source->Read(more), 0u);
    source->Rewind();
    const std::vector<float> again = ReadFrames(*source, 5000);
    ASSERT_EQ(again.size(), 10000u);
    EXPECT_EQ(FirstMismatch(again, false), -1) << "Rewind goes back to the first frame";
}

TEST(MusicLoop, ANonVorbisFileIsNoStream) {
    test::TempFolder folder;
    const std::string bytes = TrackBytes();
    const std::pair<const char*, std::string> files[] = {
        {"empty.mus", ""}, {"text.mus", "not a track at all\n"}, {"cut.mus", bytes.substr(0, 100)}, {"module.mus", test::TinyModule()}};
    for (const auto& [name, content] : files) {
        EXPECT_EQ(VorbisSource::Open(folder.Write(name, content), true, false), nullptr) << name;
    }
    EXPECT_EQ(VorbisSource::Open(folder.Path() / "missing.mus", true, false), nullptr);
    EXPECT_EQ(VorbisSource::Open(folder.Path(), true, false), nullptr) << "a folder";
}

TEST(MusicLoop, AModuleLoopsAtTheEndOfItsSong) {
    test::TempFolder folder;
    const auto path = folder.Write("tiny.mod", test::TinyModule());
    const auto length = static_cast<std::size_t>(std::lround(test::TinyModuleSeconds * 44100));
    auto once = ModuleSource::Open(path, 44100, false, true, false);
    ASSERT_NE(once, nullptr);
    const std::vector<float> song = ReadFrames(*once, 10 * 44100);
    EXPECT_GE(song.size(), 2 * length);
    EXPECT_LT(song.size(), 2 * (length + 44100 / 5)) << "without looping the song ends (after a short tail)";
    EXPECT_GT(test::ChannelRms(song, 0, 0, length), 0.01) << "the module is heard";

    auto looping = ModuleSource::Open(path, 44100, true, true, false);
    ASSERT_NE(looping, nullptr);
    const std::vector<float> three = ReadFrames(*looping, 3 * length);
    ASSERT_EQ(three.size(), 6 * length) << "a looping module never ends";
    const std::span<const float> all(three);
    EXPECT_LT(test::MaxDifference(all.subspan(0, 2 * length), std::span<const float>(song).subspan(0, 2 * length)), 1e-6)
        << "the first pass is the song";
    EXPECT_LT(test::MaxDifference(all.subspan(2 * length, 2 * length), all.subspan(4 * length, 2 * length)), 1e-6)
        << "the song starts again exactly at its end: every later pass is the same";
}

TEST(MusicLoop, WhatIsNoModuleIsRefused) {
    test::TempFolder folder;
    const std::pair<const char*, std::string> files[] = {
        {"empty.mus", ""}, {"text.mus", "not a track at all\n"}, {"noise.mus", std::string(3000, '\x5a')}};
    for (const auto& [name, content] : files) {
        EXPECT_EQ(ModuleSource::Open(folder.Write(name, content), 44100, true, true, false), nullptr) << name;
    }
    EXPECT_EQ(ModuleSource::Open(folder.Path() / "missing.mus", 44100, true, true, false), nullptr);
    EXPECT_EQ(ModuleSource::Open(folder.Path(), 44100, true, true, false), nullptr) << "a folder";
}

}  // namespace
}  // namespace drellion
