// Benchmarks of the show on a real X display (run by bench/run-show-benchmarks under Xvfb):
//   launch   — start-up to the first tunnel frame, against GL set-up and the first pair of
//              pictures alone (launch_benchmark.cpp);
//   stream   — frame intervals while the rest of the pictures stream in, against those after
//              (stream_benchmark.cpp);
//   fps      — frames per second of the tunnel (one layer, and a cross-fade) against a
//              full-screen quad drawn by the same back end (reading both textures for the
//              cross-fade), for gl2 and gl1; gl2's frame rate against gl1's; and the core's CPU
//              per frame outside the driver; on the Wayland compositor named by WAYLAND_DISPLAY
//              when it is set, else on X11;
//   monitors — the show's frames on every monitor of the display against one monitor
//              (monitor_benchmarks.cpp);
//   memory   — the peak RSS of a show against texture storage, frame buffers and an empty GLX
//              program, and what the show's memory is made of (memory_benchmark.cpp);
//   dpms     — the show's CPU with its music while the display sleeps, against awake
//              (sleep_benchmark.cpp);
//   awake    — the show's frames per second and CPU per frame, awake, and the core's CPU per
//              frame outside the driver at the screen's size, for the web page's benchmark.
// Everything is printed as figures and ratios; nothing is asserted.
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>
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
#include "cpu_time.h"
#include "display/compose_frame.h"
#include "launch_benchmark.h"
#include "memory_benchmark.h"
#include "monitor_benchmarks.h"
#include "sleep_benchmark.h"
#include "stream_benchmark.h"
#include "platform/wayland/wayland_show.h"
#include "platform/x11/x11_gl_context.h"
#include "platform/x11/x11_saver_platform.h"
#include "render/clip_vertices.h"
#include "shell/start_saver.h"
#include "tunnel/tunnel_drawing.h"

namespace {

using namespace drellion;
using Ms = std::chrono::duration<double, std::milli>;

// Draws `frames` frames with `draw` and returns frames per second.
template <typename Draw>
double MeasureFps(ShowPlatform& show, Renderer& renderer, int frames, Draw draw) {
    draw();
    show.SwapBuffers();
    renderer.Finish();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < frames; ++i) {
        draw();
        show.SwapBuffers();
    }
    renderer.Finish();
    return frames / (Ms(std::chrono::steady_clock::now() - start).count() / 1000.0);
}

// The best of several alternating rounds of two drawings, so that load from other programs
// on the machine hits both alike: {first fps, second fps}.
template <typename DrawA, typename DrawB>
std::pair<double, double> CompareFps(ShowPlatform& show, Renderer& renderer, int frames, DrawA a, DrawB b) {
    double bestA = 0, bestB = 0;
    for (int round = 0; round < 5; ++round) {
        bestA = std::max(bestA, MeasureFps(show, renderer, frames / 5, a));
        bestB = std::max(bestB, MeasureFps(show, renderer, frames / 5, b));
    }
    return {bestA, bestB};
}

// The floor of a tunnel frame: one quad over the whole window behind the near plane, cleared
// first, textured as the tunnel is; with `crossFade` it reads both textures in one pass as a
// cross-fade does.
void BuildFullScreenQuad(DrawList& list, const std::vector<TextureName>& textures, bool crossFade, int width,
                         int height) {
    list.Reset();
    list.SetViewport({0, 0, width, height});
    list.Clear({0.0f, 0.0f, 0.0f, 1.0f}, true);
    const float a = crossFade ? 0.5f : 1.0f;
    const std::uint32_t first = list.AddQuad({-3, -3, -5, 0, 0, a, a, a, a}, {3, -3, -5, 1, 0, a, a, a, a},
                                             {3, 3, -5, 1, 1, a, a, a, a}, {-3, 3, -5, 0, 1, a, a, a, a});
    DrawCommand draw;
    draw.Kind = crossFade ? DrawKind::CrossFade : DrawKind::Triangles;
    draw.Texture = textures[0];
    draw.TextureB = textures[1];
    draw.Colour = {1.0f, 1.0f, 1.0f, 0.5f};
    draw.Depth = DrawDepth::LessOrEqual;
    draw.Projection = ShowProjection();
    draw.ModelView = IdentityMatrix();
    list.Draw(draw, first);
}

// The CPU time of a frame outside the driver: the timers' work on the state, the frame's list
// with the clock and the FPS counter, and the vertices' transform, in microseconds per frame.
double CoreMicrosecondsPerFrame(const std::vector<TextureName>& textures, int width, int height) {
    TunnelState state = TunnelWith(2, textures);
    TunnelDrawing drawing;
    DrawList list;
    std::vector<ClipVertex> clip;
    SaverSettings settings;
    settings.ShowFps = true;
    settings.Clock24h = true;
    OverlayPlacement overlays;
    overlays.FPS_Text_X = -0.5f;
    overlays.Clock_Text_X = 0.2f;
    const ShowLayout layout = LayOutMonitors({}, MonitorMode::Primary, {0, 0, width, height});
    constexpr int frames = 2000;
    const double before = OwnCpuMs();
    for (int i = 0; i < frames; ++i) {
        state.Tunnel_Angle += 0.3f;
        state.Blend_Factor = 0.5f + 0.4f * std::sin(static_cast<float>(i) * 0.01f);
        BuildFrame(list, layout, height, {state, drawing, textures[0], settings, overlays, 58, TimeOfDay{10, 42, i % 60}});
        TransformToClip(list, clip);
    }
    return (OwnCpuMs() - before) * 1000.0 / frames;
}

// For each back end: tunnel frames against full-screen quads by the same back end, one layer
// and a cross-fade; then gl2 against gl1, idle and cross-fading; and the core's CPU per frame.
int BenchFps(int frames) {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    std::unique_ptr<ShowPlatform> platform;
    GlLookup lookup;
    if (wayland && wayland[0]) {
        platform = std::make_unique<WaylandShowPlatform>(MonitorMode::Primary);
        lookup = &WaylandEglContext::ProcAddress;
    } else {
        platform = std::make_unique<X11ShowPlatform>(X11ShowTarget{true, 0});
        lookup = &X11GlContext::ProcAddress;
    }
    ShowPlatform& show = *platform;
    std::printf("%s\n", wayland && wayland[0] ? "on the Wayland compositor" : "on the X display");
    const DisplayMetrics display = show.MeasureDisplay();
    const int w = display.Width, h = display.Height;
    show.CreateGLWindow("fps");
    const std::vector<TextureName> textures = UploadGroup(show.TheRenderer(), 2);
    TunnelDrawing drawing;
    DrawList list;
    double idleFps[2] = {}, fadeFps[2] = {};
    const char* names[2] = {"gl2", "gl1"};
    for (int b = 0; b < 2; ++b) {
        std::unique_ptr<Renderer> renderer = MakeBackEnd(names[b], lookup);
        for (const int layers : {1, 2}) {
            TunnelState state = TunnelWith(layers, textures);
            const auto [tunnel, reference] = CompareFps(
                show, *renderer, frames, [&] { TunnelFrame(*renderer, list, state, drawing, w, h); },
                [&] {
                    BuildFullScreenQuad(list, textures, layers == 2, w, h);
                    renderer->Draw(list);
                });
            (layers == 1 ? idleFps : fadeFps)[b] = tunnel;
            std::printf("%dx%d, %s, %s: tunnel %.1f fps, full-screen quad%s %.1f fps, frame time / quad's %.2f%s\n",
                        w, h, names[b], layers == 1 ? "one layer" : "cross-fade", tunnel,
                        layers == 1 ? "" : " reading both textures", reference, reference / tunnel,
                        b == 0 ? (layers == 1 ? " (goal <= 1.05: fps >= 0.95 x the quad's)" : " (goal <= 1.05)") : "");
        }
    }
    std::printf("%dx%d, gl2 / gl1 frame rate: idle %.2f, cross-fade %.2f (goal >= 1)\n", w, h, idleFps[0] / idleFps[1],
                fadeFps[0] / fadeFps[1]);
    std::printf("%dx%d, CPU per frame outside the driver (timers' state, the list with clock and FPS, the "
                "transform): %.0f us (goal <= 1000 us)\n",
                w, h, CoreMicrosecondsPerFrame(textures, w, h));
    DeleteTextures(show.TheRenderer(), textures);
    return 0;
}

// The real show awake, then the core's CPU per frame outside the driver at the screen's size
// (no GL: the frame's list and its transform name the textures only).
int BenchAwake(int seconds) {
    const int shown = BenchAwakeShow(seconds);
    if (shown != 0) return shown;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 1;
    const int w = DisplayWidth(display, DefaultScreen(display));
    const int h = DisplayHeight(display, DefaultScreen(display));
    XCloseDisplay(display);
    std::printf("%dx%d, the core's CPU per frame outside the driver (timers' state, the list with clock and FPS, the "
                "transform): %.0f us\n",
                w, h, CoreMicrosecondsPerFrame({1, 2}, w, h));
    return 0;
}

}  // namespace

// `launch [runs]`, `stream [runs]`, `fps [frames]`, `monitors [frames]`,
// `memory [seconds [program]]` (the program to measure, by default the drellion of this build)
// `dpms [seconds]` or `awake [seconds]`.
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
        if (what == "awake") return BenchAwake(count > 0 ? count : 10);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "show benchmark: %s\n", error.what());
        return 1;
    }
    std::fprintf(stderr, "usage: drellion_show_bench launch [runs] | stream [runs] | fps [frames] | "
                         "monitors [frames] | memory [seconds [program]] | dpms [seconds] | awake [seconds]\n");
    return 2;
}
