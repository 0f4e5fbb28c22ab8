// The music's cost: CPU time of decoding and effects per second of audio (a fraction of one
// core), of the whole player on SDL's dummy device, and the time SoundInit adds to the launch
// with a device and when there is none.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "music/create_music_player.h"
#include "music/effect_chain.h"
#include "music/module_source.h"
#include "music/music_player.h"
#include "music/sound_player.h"
#include "music/vorbis_source.h"
#include "resources/find_resource.h"
#include "unit/music/tiny_module.h"

namespace {

using namespace drellion;

constexpr double Rate = 44100.0;

// CPU seconds used by the calling thread so far.
double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// CPU seconds used by every thread of the process so far.
double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// A chain set up like the player's: three flat bands and the reverb at -96 dB mix.
void AddShippedEffects(EffectChain& chain) {
    for (const float centre : ShippedBandCentres) {
        chain.SetParameters(chain.Add(FxTypeParamEq, 1), EqParams{centre, ShippedBandwidth, ShippedBandGain});
    }
    chain.SetParameters(chain.Add(FxTypeReverb, 1), ShippedReverb);
}

// CPU seconds per second of audio for `seconds` of audio read from `source` in device-sized
// blocks, with the shipped effects when `effects` (and only the effects when `onlyEffects`).
double CpuPerAudioSecond(SampleSource& source, double seconds, bool effects, bool onlyEffects) {
    EffectChain chain(44100);
    AddShippedEffects(chain);
    std::vector<float> block(2 * 1024);
    const auto blocks = static_cast<std::size_t>(seconds * Rate / 1024.0);
    if (onlyEffects) source.Read(block);
    const double start = ThreadCpuSeconds();
    for (std::size_t b = 0; b < blocks; ++b) {
        if (!onlyEffects) source.Read(block);
        if (effects) chain.Process(block);
    }
    return (ThreadCpuSeconds() - start) / (static_cast<double>(blocks) * 1024.0 / Rate);
}

// Writes `bytes` to `path`.
void WriteFile(const std::filesystem::path& path, const void* bytes, std::size_t size) {
    std::ofstream(path, std::ios::binary).write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
}

// Sets or clears an environment variable.
void SetEnvironment(const char* name, const char* value) {
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

// Milliseconds since `start`.
double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds SoundInit (and the closing full SoundStop) take with SDL_AUDIODRIVER = `driver`
// (unset: SDL's own choice), over `runs` runs: the first (cold) one, the median of the rest and
// their largest.
void TimeSoundInit(const char* label, const char* driver, int runs) {
    SetEnvironment("SDL_AUDIODRIVER", driver);
    std::vector<double> init;
    std::vector<double> stop;
    bool failed = false;
    for (int run = 0; run < runs; ++run) {
        auto player = CreateMusicPlayer();
        auto start = std::chrono::steady_clock::now();
        player->SoundInit();
        init.push_back(MsSince(start));
        failed = player->SoundFailed();
        start = std::chrono::steady_clock::now();
        player->SoundStop(false);
        stop.push_back(MsSince(start));
    }
    std::vector<double> rest(init.begin() + 1, init.end());
    std::sort(rest.begin(), rest.end());
    std::sort(stop.begin(), stop.end());
    std::printf("  %-34s %-9s init: first %6.2f, median %5.2f, max %6.2f ms; stop: median %5.2f, max %6.2f ms\n", label,
                failed ? "(failed)" : "(opened)", init.front(), rest[rest.size() / 2], rest.back(), stop[stop.size() / 2],
                stop.back());
    SetEnvironment("SDL_AUDIODRIVER", nullptr);
}

}  // namespace

int main() {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("drellion-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto track = FindResource("TRACK", "MUS");
    const std::filesystem::path trackPath = folder / "track.mus";
    WriteFile(trackPath, track.data(), track.size());
    const std::string module = test::TinyModule();
    const std::filesystem::path modulePath = folder / "tiny.mod";
    WriteFile(modulePath, module.data(), module.size());

    std::printf("Music CPU per second of audio, as a fraction of one core (goal < 2 %%):\n");
    constexpr double seconds = 156.0;
    auto stream = VorbisSource::Open(trackPath, true, false);
    const double decode = CpuPerAudioSecond(*stream, seconds, false, false);
    const double effects = CpuPerAudioSecond(*stream, seconds, true, true);
    const double both = CpuPerAudioSecond(*stream, seconds, true, false);
    auto tracker = ModuleSource::Open(modulePath, 44100, true, true, false);
    const double moduleBoth = CpuPerAudioSecond(*tracker, seconds, true, false);
    std::printf("  Ogg Vorbis decode                  %6.3f %%\n", 100.0 * decode);
    std::printf("  effect chain (3 bands + reverb)    %6.3f %%\n", 100.0 * effects);
    std::printf("  decode + effects, the track        %6.3f %%\n", 100.0 * both);
    std::printf("  render + effects, tiny MOD         %6.3f %%\n", 100.0 * moduleBoth);

    // The whole player on the dummy device: every thread of the process, idle and playing.
    SetEnvironment("SDL_AUDIODRIVER", "dummy");
    for (const bool play : {false, true}) {
        auto player = CreateMusicPlayer();
        player->SoundInit();
        player->SetVolume(55);
        if (play) player->MusicPlay(trackPath);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        const double cpuStart = ProcessCpuSeconds();
        const auto wallStart = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(4));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        const double cpu = ProcessCpuSeconds() - cpuStart;
        std::printf("  whole process, dummy device, %-7s %5.3f %%%s\n", play ? "playing" : "idle", 100.0 * cpu / wall,
                    player->SoundFailed() ? " (audio failed!)" : "");
        player->SoundStop(false);
    }
    SetEnvironment("SDL_AUDIODRIVER", nullptr);

    std::printf("Time SoundInit adds to the launch (SDL init + device open + start), 9 runs each:\n");
    SetEnvironment("SDL_DISKAUDIOFILE", "/dev/null");
    TimeSoundInit("dummy device", "dummy", 9);
    TimeSoundInit("disk device (/dev/null)", "disk", 9);
    TimeSoundInit("no such driver", "nosuchdriver", 9);
    TimeSoundInit("SDL's default choice on this host", nullptr, 9);
    SetEnvironment("SDL_DISKAUDIOFILE", nullptr);

    std::filesystem::remove_all(folder);
    return 0;
}
