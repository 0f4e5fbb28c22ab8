// The show asleep and awake: the real show (StartSaver "/s") on the X11 shell with the music
// through SDL, its DPMS reading "off" through the shell's bench-only switch, then as the
// server says (awake on Xvfb). The process's CPU, all its threads (the music's decoder and
// SDL's audio, llvmpipe's), is taken over a window that starts two seconds after the frame loop
// does, and the frame loop's own thread apart.
#include "sleep_benchmark.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "bench_platform.h"
#include "cpu_time.h"
#include "shell/start_saver.h"

namespace drellion {
namespace {

using SteadyClock = std::chrono::steady_clock;
using Ms = std::chrono::duration<double, std::milli>;

// What one measured window saw.
struct CpuWindow {
    double CpuMs = 0;
    double LoopCpuMs = 0;  // the frame loop's thread
    double WallMs = 0;
    long Frames = 0;  // swaps
    long Waits = 0;   // the loop's waits for events
    bool Measured = false;
};

// Lets the show settle after its loop starts, measures the process's CPU over `window`, then
// stops the show.
class CpuWindowShow final : public ForwardingShow {
public:
    CpuWindowShow(std::unique_ptr<ShowPlatform> inner, SteadyClock::duration window, CpuWindow& result)
        : ForwardingShow(std::move(inner)), window_(window), result_(result) {}
    void ShowGLWindow() override {
        ForwardingShow::ShowGLWindow();
        shownAt_ = SteadyClock::now();
    }
    void SwapBuffers() override {
        ForwardingShow::SwapBuffers();
        if (start_) ++result_.Frames;
    }
    void WaitForEvents(int ms) override {
        ForwardingShow::WaitForEvents(ms);
        if (start_) ++result_.Waits;
    }
    // Asked on every pass of the loop.
    bool StopRequested() override {
        if (ForwardingShow::StopRequested()) return true;
        if (!shownAt_) return false;
        const SteadyClock::time_point now = SteadyClock::now();
        if (!start_) {
            if (now - *shownAt_ >= std::chrono::seconds(2)) {
                start_ = now;
                startCpuMs_ = OwnCpuMs();
                startLoopCpuMs_ = ThreadCpuMs();
            }
            return false;
        }
        if (now - *start_ < window_) return false;
        result_.CpuMs = OwnCpuMs() - startCpuMs_;
        result_.LoopCpuMs = ThreadCpuMs() - startLoopCpuMs_;
        result_.WallMs = Ms(now - *start_).count();
        result_.Measured = true;
        return true;
    }

private:
    SteadyClock::duration window_;
    CpuWindow& result_;
    std::optional<SteadyClock::time_point> shownAt_;
    std::optional<SteadyClock::time_point> start_;
    double startCpuMs_ = 0;
    double startLoopCpuMs_ = 0;
};

// One whole show, the display read as asleep or as the server says.
std::optional<CpuWindow> MeasureShow(bool asleep, int seconds, bool& musicPlaying) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "drellion-bench-sleep";
    CpuWindow result;
    X11ShowTarget target{true, 0};
    target.DpmsReadsOff = asleep;
    musicPlaying = false;
    {
        BenchPlatform platform(
            data, target,
            [&](std::unique_ptr<ShowPlatform> show) {
                return std::make_unique<CpuWindowShow>(std::move(show), std::chrono::seconds(seconds), result);
            },
            &musicPlaying);
        if (StartSaver({"/s"}, platform) != 0) return std::nullopt;
    }
    std::filesystem::remove_all(data);
    if (!result.Measured) return std::nullopt;
    return result;
}

}  // namespace

int BenchSleepingDisplay(int seconds) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    for (const bool asleep : {true, false}) {
        bool musicPlaying = false;
        const std::optional<CpuWindow> run = MeasureShow(asleep, seconds, musicPlaying);
        if (!run) {
            std::fprintf(stderr, "the show ended before its measured window did\n");
            return 1;
        }
        const double wallS = run->WallMs / 1000.0;
        std::printf("display %s: %.2f %% of one core over %.1f s%s, the frame loop's thread %.2f %%; %.1f frames and "
                    "%.1f waits a second; music %s\n",
                    asleep ? "asleep" : "awake", 100.0 * run->CpuMs / run->WallMs, wallS,
                    asleep ? " (goal <= 2 %)" : "", 100.0 * run->LoopCpuMs / run->WallMs, run->Frames / wallS,
                    run->Waits / wallS,
                    musicPlaying ? (driver ? (std::string("on, SDL audio driver ") + driver).c_str() : "on")
                                 : "off (no audio device)");
    }
    return 0;
}

int BenchAwakeShow(int seconds) {
    bool musicPlaying = false;
    const std::optional<CpuWindow> run = MeasureShow(false, seconds, musicPlaying);
    if (!run || run->Frames == 0) {
        std::fprintf(stderr, "the show ended before its measured window did\n");
        return 1;
    }
    std::printf("native show awake: %.1f fps over %.1f s; CPU per frame %.2f ms (the whole process), the frame "
                "loop's thread %.2f ms; music %s\n",
                run->Frames * 1000.0 / run->WallMs, run->WallMs / 1000.0, run->CpuMs / run->Frames,
                run->LoopCpuMs / run->Frames, musicPlaying ? "on" : "off");
    return 0;
}

}  // namespace drellion
