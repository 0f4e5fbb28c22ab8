// Benchmarks of the show on a real X display (run by bench/run-show-benchmarks under Xvfb):
//   launch   — start-up to the first tunnel frame, against decoding, tiling and uploading the
//              same pictures alone;
//   fps      — frames per second of the tunnel (one layer, and two as in a cross-fade) against
//              full-screen textured quads with the same textures drawn the same way; and the
//              cost of a cross-fade frame against an idle one, in two passes and in one;
//   monitors — the show's frames on every monitor of the display against one monitor
//              (monitor_benchmarks.cpp);
//   memory   — the peak RSS of a show against texture storage, frame buffers and an empty GLX
//              program, and what the show's memory is made of (memory_benchmark.cpp).
// Everything is printed as figures and ratios; nothing is asserted.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_textures.h"
#include "child_process.h"
#include "gl/gl_api.h"
#include "display/gl_setup.h"
#include "memory_benchmark.h"
#include "monitor_benchmarks.h"
#include "platform/x11/x11_saver_platform.h"
#include "shell/start_saver.h"
#include "tunnel/tunnel_drawing.h"

namespace {

using namespace drellion;
using Ms = std::chrono::duration<double, std::milli>;

// Forwards to the X11 show and ends it right after its first frame, noting when that was.
class FirstFrameShow final : public ShowPlatform {
public:
    FirstFrameShow(std::unique_ptr<ShowPlatform> inner, std::chrono::steady_clock::time_point& firstFrame)
        : inner_(std::move(inner)), firstFrame_(firstFrame) {}
    DisplayMetrics MeasureDisplay() override { return inner_->MeasureDisplay(); }
    void ShowLoadingScreen(const LoaderScene& scene) override { inner_->ShowLoadingScreen(scene); }
    void PumpMessages() override { inner_->PumpMessages(); }
    void CreateGLWindow(const std::string& title) override { inner_->CreateGLWindow(title); }
    void ShowGLWindow() override { inner_->ShowGLWindow(); }
    void* GetGLProcAddress(const char* name) override { return inner_->GetGLProcAddress(name); }
    bool EnableVSync() override { return inner_->EnableVSync(); }
    int RefreshRateHz() override { return inner_->RefreshRateHz(); }
    bool PollEvent(Event& event) override {
        if (!swapped_) return inner_->PollEvent(event);
        event = {EventKind::Close};
        return true;
    }
    void SwapBuffers() override {
        inner_->SwapBuffers();
        glFinish();
        if (!swapped_) firstFrame_ = std::chrono::steady_clock::now();
        swapped_ = true;
    }
    void WaitForEvents(int ms) override { inner_->WaitForEvents(ms); }
    DisplayGamma* Gamma() override { return inner_->Gamma(); }
    std::vector<MonitorInfo> ListMonitors() override { return inner_->ListMonitors(); }
    std::unique_ptr<GammaWatchdog> StartGammaWatchdog() override { return inner_->StartGammaWatchdog(); }
    void ReleaseGL() override { inner_->ReleaseGL(); }
    void NotifyHostShowEnded(std::int64_t host) override { inner_->NotifyHostShowEnded(host); }
    bool StopRequested() override { return inner_->StopRequested(); }
    void SetUrgentEnd(std::function<void()> urgentEnd) override { inner_->SetUrgentEnd(std::move(urgentEnd)); }

private:
    std::unique_ptr<ShowPlatform> inner_;
    std::chrono::steady_clock::time_point& firstFrame_;
    bool swapped_ = false;
};

// The Linux platform with the first-frame show, data in a private folder.
class BenchPlatform final : public SaverPlatform {
public:
    BenchPlatform(std::filesystem::path data, std::chrono::steady_clock::time_point& firstFrame)
        : inner_({true, 0}), data_(std::move(data)), firstFrame_(firstFrame) {}
    std::filesystem::path DataDir() override { return data_; }
    std::filesystem::path LegacyDataDir() override { return {}; }
    const Clock& TheClock() override { return inner_.TheClock(); }
    int RunSettingsDialog(const SaverPaths& p, const TextValues& t) override { return inner_.RunSettingsDialog(p, t); }
    std::unique_ptr<PreviewPlatform> OpenPreview(std::int64_t host, const RgbPicture& picture) override {
        return inner_.OpenPreview(host, picture);
    }
    int ChangePassword(std::int64_t host) override { return inner_.ChangePassword(host); }
    std::unique_ptr<ShowPlatform> OpenShow(MonitorMode monitors) override {
        return std::make_unique<FirstFrameShow>(inner_.OpenShow(monitors), firstFrame_);
    }
    std::unique_ptr<MusicPlayer> OpenMusic() override { return std::make_unique<SilentMusicPlayer>(); }
    void ReportError(const std::string& message) override { inner_.ReportError(message); }
    void ReportQuietly(const std::string& message) override { inner_.ReportQuietly(message); }
    std::unique_ptr<DisplayGamma> OpenDisplayGamma(const std::string& display) override {
        return inner_.OpenDisplayGamma(display);
    }
    std::string ReadUntilShowEnds() override { return inner_.ReadUntilShowEnds(); }
    bool ClaimDeskMusic() override { return false; }
    std::int64_t ProcessId() override { return inner_.ProcessId(); }
    bool ProcessRunning(std::int64_t pid) override { return inner_.ProcessRunning(pid); }

private:
    X11SaverPlatform inner_;
    std::filesystem::path data_;
    std::chrono::steady_clock::time_point& firstFrame_;
};

// Launch to first frame (mean of `runs`) against the floor (mean over the three groups).
int BenchLaunch(int runs) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "drellion-bench-launch";
    double launchTotal = 0;
    for (int run = 0; run < runs; ++run) {
        std::chrono::steady_clock::time_point firstFrame{};
        BenchPlatform platform(data, firstFrame);
        const auto start = std::chrono::steady_clock::now();
        if (StartSaver({"/s"}, platform) != 0) return 1;
        launchTotal += Ms(firstFrame - start).count();
    }
    double floorTotal = 0;
    {
        X11ShowPlatform show({true, 0});
        show.CreateGLWindow("floor");
        for (int group = 1; group <= 3; ++group) {
            const auto start = std::chrono::steady_clock::now();
            const std::vector<TextureName> names = UploadGroup(show, group);
            glFinish();
            floorTotal += Ms(std::chrono::steady_clock::now() - start).count();
            glDeleteTextures(static_cast<GLsizei>(names.size()), names.data());
        }
    }
    std::filesystem::remove_all(data);
    const double launch = launchTotal / runs;
    const double floor = floorTotal / 3;
    std::printf("launch to first frame: %.0f ms (mean of %d)\n", launch, runs);
    std::printf("floor (decode + tile + upload alone): %.0f ms (mean of the three groups)\n", floor);
    std::printf("launch / floor: %.2f (goal <= 1.3)\n", launch / floor);
    return 0;
}

// Draws `frames` frames with `draw` and returns frames per second.
template <typename Draw>
double MeasureFps(X11ShowPlatform& show, int frames, Draw draw) {
    draw();
    show.SwapBuffers();
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        draw();
        show.SwapBuffers();
    }
    glFinish();
    return frames / (Ms(std::chrono::steady_clock::now() - start).count() / 1000.0);
}

// The best of several alternating rounds of two drawings, so that load from other programs
// on the machine hits both alike: {first fps, second fps}.
template <typename DrawA, typename DrawB>
std::pair<double, double> CompareFps(X11ShowPlatform& show, int frames, DrawA a, DrawB b) {
    double bestA = 0, bestB = 0;
    for (int round = 0; round < 5; ++round) {
        bestA = std::max(bestA, MeasureFps(show, frames / 5, a));
        bestB = std::max(bestB, MeasureFps(show, frames / 5, b));
    }
    return {bestA, bestB};
}

// A full-screen textured quad behind the near plane: the first layer opaque, a second one
// blended over it at the same depth, as a cross-fade needs.
void FullScreenQuad(TextureName texture, bool blended) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    if (blended) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glColor4f(1, 1, 1, blended ? 0.5f : 1.0f);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex3f(-3, -3, -5);
    glTexCoord2f(1, 0);
    glVertex3f(3, -3, -5);
    glTexCoord2f(1, 1);
    glVertex3f(3, 3, -5);
    glTexCoord2f(0, 1);
    glVertex3f(-3, 3, -5);
    glEnd();
}

// The reference for a cross-fade: full-screen quads with both textures the way the tunnel
// draws them, one quad with both textures mixed by the one-pass shader, or two blended.
void FullScreenCrossFade(const std::vector<TextureName>& textures, const CrossFadePass& pass) {
    if (pass.Method == CrossFadeMethod::TwoPasses) {
        FullScreenQuad(textures[0], false);
        FullScreenQuad(textures[1], true);
        return;
    }
    glDisable(GL_BLEND);
    BeginCrossFadePass(pass, textures[0], textures[1], {1.0f, 1.0f, 1.0f, 0.5f});
    FullScreenQuad(textures[0], false);
    EndCrossFadePass(pass);
}

// One tunnel frame, the tunnel a little further on than the last.
void TunnelFrame(TunnelState& state, TunnelDrawing& drawing) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    state.Tunnel_Angle += 0.3f;
    Draw_Tunnel(state, drawing);
}

// Tunnel frames against full-screen quads, one layer and a cross-fade; then cross-fade frames
// against idle frames of the same tunnel, drawn alternately, in two passes and in one.
int BenchFps(int frames) {
    X11ShowPlatform show({true, 0});
    const DisplayMetrics display = show.MeasureDisplay();
    show.CreateGLWindow("fps");
    InitGLState();
    ResizeViewport(display.Width, display.Height);
    const std::vector<TextureName> textures = UploadGroup(show, 2);
    TunnelDrawing drawing;
    drawing.OnePass = PrepareCrossFadePass([&show](const char* name) { return show.GetGLProcAddress(name); });
    const char* onePassName = drawing.OnePass.Method == CrossFadeMethod::Shader ? "one pass" : "two passes";
    for (const int layers : {1, 2}) {
        TunnelState state = TunnelWith(layers, textures);
        const auto [tunnel, reference] = CompareFps(
            show, frames, [&] { TunnelFrame(state, drawing); },
            [&] {
                glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                if (layers == 1) {
                    FullScreenQuad(textures[0], false);
                } else {
                    FullScreenCrossFade(textures, drawing.OnePass);
                }
            });
        std::printf("%dx%d, %s: tunnel %.1f fps, reference %.1f fps, ratio %.2f (goal >= 0.9)\n", display.Width,
                    display.Height, layers == 1 ? "1 layer" : (std::string("cross-fade, ") + onePassName).c_str(),
                    tunnel, reference, tunnel / reference);
    }
    TunnelDrawing twoPasses;
    for (TunnelDrawing* fadeDrawing : {&twoPasses, &drawing}) {
        TunnelState idle = TunnelWith(1, textures);
        TunnelState fade = TunnelWith(2, textures);
        const auto [idleFps, fadeFps] = CompareFps(
            show, frames, [&] { TunnelFrame(idle, drawing); }, [&] { TunnelFrame(fade, *fadeDrawing); });
        std::printf("%dx%d, cross-fade frame / idle frame, %s: %.2f (idle %.1f fps, cross-fade %.1f fps; goal <= 1.2)\n",
                    display.Width, display.Height, fadeDrawing == &twoPasses ? "two passes" : onePassName,
                    idleFps / fadeFps, idleFps, fadeFps);
    }
    glDeleteTextures(static_cast<GLsizei>(textures.size()), textures.data());
    return 0;
}

}  // namespace

// `launch [runs]`, `fps [frames]`, `monitors [frames]` or `memory [seconds [program]]` (the
// program to measure, by default the drellion of this build).
int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    try {
        if (what == "launch") return BenchLaunch(count > 0 ? count : 5);
        if (what == "fps") return BenchFps(count > 0 ? count : 120);
        if (what == "monitors") return drellion::BenchMonitors(count > 0 ? count : 150);
        if (what == "memory") {
            return drellion::BenchMemory(count > 0 ? count : 30,
                                         argc > 3 ? argv[3] : drellion::OwnFolder() + "/../../drellion");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "show benchmark: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: drellion_show_bench launch [runs] | fps [frames] | monitors [frames] | "
                         "memory [seconds [program]]\n");
    return 2;
}
