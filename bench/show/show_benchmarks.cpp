// Benchmarks of the show on a real X display (run by bench/run-show-benchmarks under Xvfb):
//   launch   — start-up to the first tunnel frame, against GL set-up and the first pair of
//              pictures alone (launch_benchmark.cpp);
//   stream   — frame intervals while the rest of the pictures stream in, against those after
//              (stream_benchmark.cpp);
//   fps      — frames per second of the tunnel (one layer, and two as in a cross-fade) against
//              full-screen textured quads with the same textures drawn the same way; and the
//              cost of a cross-fade frame against an idle one, in two passes and in one; on the
//              Wayland compositor named by WAYLAND_DISPLAY when it is set, else on X11;
//   monitors — the show's frames on every monitor of the display against one monitor
//              (monitor_benchmarks.cpp);
//   memory   — the peak RSS of a show against texture storage, frame buffers and an empty GLX
//              program, and what the show's memory is made of (memory_benchmark.cpp);
//   dpms     — the show's CPU with its music while the display sleeps, against awake
//              (sleep_benchmark.cpp).
// Everything is printed as figures and ratios; nothing is asserted.
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_textures.h"
#include "child_process.h"
#include "gl/gl_api.h"
#include "display/gl_setup.h"
#include "launch_benchmark.h"
#include "memory_benchmark.h"
#include "monitor_benchmarks.h"
#include "sleep_benchmark.h"
#include "stream_benchmark.h"
#include "platform/wayland/wayland_show.h"
#include "platform/x11/x11_saver_platform.h"
#include "shell/start_saver.h"
#include "tunnel/tunnel_drawing.h"

namespace {

using namespace drellion;
using Ms = std::chrono::duration<double, std::milli>;

// Draws `frames` frames with `draw` and returns frames per second.
template <typename Draw>
double MeasureFps(ShowPlatform& show, int frames, Draw draw) {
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
std::pair<double, double> CompareFps(ShowPlatform& show, int frames, DrawA a, DrawB b) {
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


// Tunnel frames against full-screen quads, one layer and a cross-fade; then cross-fade frames
// against idle frames of the same tunnel, drawn alternately, in two passes and in one.
int BenchFps(int frames) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::unique_ptr<ShowPlatform> platform;
    if (wayland && wayland[0]) {
        platform = std::make_unique<WaylandShowPlatform>(MonitorMode::Primary);
    } else {
        platform = std::make_unique<X11ShowPlatform>(X11ShowTarget{true, 0});
    }
    ShowPlatform& show = *platform;
    std::printf("%s\n", wayland && wayland[0] ? "on the Wayland compositor" : "on the X display");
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

// `launch [runs]`, `stream [runs]`, `fps [frames]`, `monitors [frames]`,
// `memory [seconds [program]]` (the program to measure, by default the drellion of this build)
// or `dpms [seconds]`.
int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    try {
        if (what == "launch") return drellion::BenchLaunch(count > 0 ? count : 5);
        if (what == "stream") {
            XInitThreads();  // its shared-context way uploads from a second thread
            return drellion::BenchStream(count > 0 ? count : 3);
        }
        if (what == "fps") return BenchFps(count > 0 ? count : 120);
        if (what == "monitors") return drellion::BenchMonitors(count > 0 ? count : 150);
        if (what == "memory") {
            return drellion::BenchMemory(count > 0 ? count : 30,
                                         argc > 3 ? argv[3] : drellion::OwnFolder() + "/../../drellion");
        }
        if (what == "dpms") return drellion::BenchSleepingDisplay(count > 0 ? count : 10);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "show benchmark: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: drellion_show_bench launch [runs] | stream [runs] | fps [frames] | "
                         "monitors [frames] | memory [seconds [program]] | dpms [seconds]\n");
    return 2;
}
