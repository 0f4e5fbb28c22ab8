// The player on SDL's disk driver, which writes what the device plays to a file: the real track
// and a tracker module come out sample-exact at the volume's gain, and every failure is silent
// and leaves no thread or file open. Linux only: it counts threads and files in /proc.
#if defined(__linux__)
#include "music/module_source.h"
#include "music/music_player.h"
#include "music/sdl_audio_backend.h"
#include "music/sound_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <thread>

#include "music/create_music_player.h"
#include "resources/find_resource.h"
#include "support/ogg_memory_decode.h"
#include "support/temp_folder.h"
#include "unit/music/audio_measures.h"
#include "unit/music/tiny_module.h"

namespace drellion {
namespace {

constexpr std::size_t Compared = 66150;  // 1.5 s of frames held against the reference

// Sets SDL's audio driver (and the disk driver's output file) for one test, and clears them.
class AudioDriver {
public:
    AudioDriver(const char* driver, const std::filesystem::path& file = {}) {
        setenv("SDL_AUDIODRIVER", driver, 1);
        if (!file.empty()) setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    }
    ~AudioDriver() {
        unsetenv("SDL_AUDIODRIVER");
        unsetenv("SDL_DISKAUDIOFILE");
    }
    AudioDriver(const AudioDriver&) = delete;
    AudioDriver& operator=(const AudioDriver&) = delete;
};

// Entries of a /proc/self folder: the process's threads or open files.
std::size_t CountEntries(const char* folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder), {}));
}

// Threads and open files of the process, to see that nothing is left behind.
struct OpenThings {
    std::size_t threads = CountEntries("/proc/self/task");
    std::size_t files = CountEntries("/proc/self/fd");
    bool operator==(const OpenThings&) const = default;
};

// The bytes of a file (empty when missing).
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Samples of a file of native floats or 16-bit integers, as floats on the 16-bit or float scale.
std::vector<float> Samples(const std::string& bytes, bool sixteenBit) {
    std::vector<float> out;
    if (sixteenBit) {
        std::vector<std::int16_t> raw(bytes.size() / 2);
        std::memcpy(raw.data(), bytes.data(), 2 * raw.size());
        out.assign(raw.begin(), raw.end());
    } else {
        out.resize(bytes.size() / 4);
        std::memcpy(out.data(), bytes.data(), 4 * out.size());
    }
    return out;
}

// Index of the first frame with a non-zero sample, or the frame count.
std::size_t FirstSound(const std::vector<float>& samples) {
    std::size_t i = 0;
    while (i < samples.size() && samples[i] == 0.0f) ++i;
    return i / 2;
}

// Waits (polling the growing file) until it holds `frames` frames after its first sound, then
// stops the player and returns the samples. Gives up after 20 s; the comparison then fails.
std::vector<float> RecordSound(MusicPlayer& player, const std::filesystem::path& file, bool sixteenBit, std::size_t frames) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<float> samples = Samples(ReadBytes(file), sixteenBit);
        if (FirstSound(samples) + frames + 4096 <= samples.size() / 2) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    player.SoundStop(false);
    return Samples(ReadBytes(file), sixteenBit);
}

// The embedded track's bytes.
std::string TrackBytes() {
    const auto bytes = FindResource("TRACK", "MUS");
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Interleaved frames [0, frames) of a decoded file.
std::vector<float> Interleaved(const test::DecodedAudio& audio, std::size_t frames) {
    std::vector<float> out(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        out[2 * i] = audio.channels[0][i];
        out[2 * i + 1] = audio.channels[1][i];
    }
    return out;
}

// The `frames` frames of `samples` from its first sound on.
std::span<const float> FromFirstSound(const std::vector<float>& samples, std::size_t frames) {
    const std::size_t start = FirstSound(samples);
    if (2 * (start + frames) > samples.size()) return {};
    return std::span<const float>(samples).subspan(2 * start, 2 * frames);
}

TEST(SoundOutput, TheTrackPlaysSampleExactAtTheVolumeGain) {
    test::TempFolder folder;
    const auto track = folder.Write("track.mus", TrackBytes());
    const auto output = folder.Path() / "device.raw";
    const OpenThings before;
    std::vector<float> played;
    {
        AudioDriver driver("disk", output);
        auto player = CreateMusicPlayer();
        player->SoundInit();
        ASSERT_FALSE(player->SoundFailed());
        player->SetVolume(55);
        player->MusicPlay(track);
        ASSERT_FALSE(player->SoundFailed());
        played = RecordSound(*player, output, false, Compared);
    }
    EXPECT_EQ(OpenThings(), before) << "the full stop closes the device, its thread and the decoder";

    std::vector<float> expected = Interleaved(test::DecodeOggVorbis(FindResource("TRACK", "MUS")), Compared);
    for (float& x : expected) x *= 0.55f;
    const std::span<const float> heard = FromFirstSound(played, Compared);
    ASSERT_EQ(heard.size(), expected.size()) << "1.5 s of music reached the device";
    ASSERT_EQ(FirstSound(expected), 0u);
    const double worst = test::Db(test::MaxDifference(heard, expected));
    std::cout << "[ figures  ] device output vs decoded track x 0.55: largest difference " << worst << " dBFS\n";
    EXPECT_LT(worst, -90.0);
}

TEST(SoundOutput, ASixteenBitDeviceGetsTheTrackRoundedToSixteenBits) {
    test::TempFolder folder;
    const auto track = folder.Write("track.mus", TrackBytes());
    const auto output = folder.Path() / "device.raw";
    std::vector<float> played;
    {
        AudioDriver driver("disk", output);
        SoundPlayer player(std::make_unique<SdlAudioBackend>(SdlOutputOptions{.allowFloat = false}));
        player.SoundInit();
        ASSERT_TRUE(player.SoundReady());
        EXPECT_EQ(player.FloatSampleFlag(), 0u);
        player.SetVolume(55);
        player.MusicPlay(track);
        played = RecordSound(player, output, true, Compared);
    }
    std::vector<float> expected = Interleaved(test::DecodeOggVorbis(FindResource("TRACK", "MUS")), Compared);
    for (float& x : expected) x = std::lrint(std::clamp(Quantise16(x) * 0.55f * 32768.0f, -32768.0f, 32767.0f));
    const std::span<const float> heard = FromFirstSound(played, Compared);
    ASSERT_EQ(heard.size(), expected.size());
    EXPECT_LE(test::MaxDifference(heard, expected), 1.0) << "within one step of 16 bits";
}

TEST(SoundOutput, AModulePlaysThroughTheModulePathAcrossItsLoop) {
    test::TempFolder folder;
    const auto track = folder.Write("track.mus", test::TinyModule());
    const auto output = folder.Path() / "device.raw";
    std::vector<float> played;
    {
        AudioDriver driver("disk", output);
        auto player = CreateMusicPlayer();
        player->SoundInit();
        player->SetVolume(55);
        player->MusicPlay(track);
        ASSERT_FALSE(player->SoundFailed());
        played = RecordSound(*player, output, false, Compared);
    }
    ASSERT_GT(Compared, test::TinyModuleSeconds * 44100) << "the compared stretch crosses the loop point";
    auto reference = ModuleSource::Open(track, 44100, true, true, false);
    ASSERT_NE(reference, nullptr);
    std::vector<float> expected(2 * Compared);
    ASSERT_EQ(reference->Read(expected), Compared);
    for (float& x : expected) x *= 0.55f;
    const std::size_t silentStart = FirstSound(expected);
    const std::span<const float> heard = FromFirstSound(played, Compared - silentStart);
    ASSERT_EQ(heard.size(), 2 * (Compared - silentStart));
    EXPECT_LT(test::Db(test::MaxDifference(heard, std::span<const float>(expected).subspan(2 * silentStart))), -90.0);
}

TEST(SoundOutput, EveryFailureIsSilentAndLeavesNothingOpen) {
    struct Case {
        const char* what;
        const char* driver;
        bool deviceOpens;
        std::string track;  // content of track.mus; "<none>": no file, "<folder>": a folder
    };
    const Case cases[] = {
        {"no such audio driver", "nosuchdriver", false, TrackBytes()},
        {"the device cannot be opened", "disk", false, TrackBytes()},
        {"no track file", "disk", true, "<none>"},
        {"an empty track", "disk", true, ""},
        {"a text file", "disk", true, "track.mus is not here\n"},
        {"a cut Ogg file", "disk", true, TrackBytes().substr(0, 100)},
        {"a folder in place of the track", "disk", true, "<folder>"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        std::filesystem::path track = folder.Path() / "track.mus";
        if (c.track == "<folder>") {
            std::filesystem::create_directory(track);
        } else if (c.track != "<none>") {
            folder.Write("track.mus", c.track);
        }
        const auto output = c.deviceOpens ? folder.Path() / "device.raw" : folder.Path() / "missing" / "device.raw";
        const OpenThings before;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        {
            AudioDriver driver(c.driver, output);
            auto player = CreateMusicPlayer();
            player->SoundInit();
            EXPECT_EQ(player->SoundFailed(), !c.deviceOpens) << c.what;
            player->SetVolume(55);
            player->MusicPlay(track);
            EXPECT_TRUE(player->SoundFailed()) << c.what;
            player->SoundStop(false);
        }
        EXPECT_EQ(testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_EQ(OpenThings(), before) << c.what;
        const std::vector<float> played = Samples(ReadBytes(folder.Path() / "device.raw"), false);
        EXPECT_EQ(FirstSound(played), played.size() / 2) << c.what << ": nothing but silence was played";
    }
}

TEST(SoundOutput, WithMusicOffTheDeviceOpensAndClosesWithThePlayer) {
    test::TempFolder folder;
    const auto output = folder.Path() / "device.raw";
    const OpenThings before;
    {
        AudioDriver driver("disk", output);
        auto player = CreateMusicPlayer();
        player->SoundInit();
        EXPECT_FALSE(player->SoundFailed());
        EXPECT_GT(OpenThings().threads, before.threads) << "the device is open";
    }
    EXPECT_EQ(OpenThings(), before) << "no shutdown call, yet the player's end closed everything";
    EXPECT_TRUE(std::filesystem::exists(output));
}

}  // namespace
}  // namespace drellion

#endif  // __linux__
