// The show's frames on a desk of several monitors (bench/run-monitor-benchmarks runs this on a
// dummy Xorg with two 1280 x 1024 outputs). Every frame is the show's own: the layout from
// LayOutMonitors over the monitors the X11 show lists, drawn by ComposeMonitors and swapped.
// The one-monitor reference is the same drawing into a window of the primary monitor's size,
// in the same process, context and server, so the rounds can alternate (machine load hits
// every arrangement alike) and the only difference is the window and its layout. On a server
// with one monitor, only the show's own window is measured (a check of that reference).
#include "monitor_benchmarks.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "bench_textures.h"
#include "cpu_time.h"
#include "display/compose_frame.h"
#include "display/monitor_layout.h"
#include "platform/x11/x11_show.h"

namespace drellion {
namespace {

using Ms = std::chrono::duration<double, std::milli>;

// The windows the arrangements are made of, on the show's own connection: the show's window
// over the whole root, a GL window over the primary monitor only (same visual), and a plain
// black window over each other monitor.
class BenchWindows {
public:
    const ::Window Show;
    ::Window PrimaryGl = 0;
    std::vector<::Window> Black;

    BenchWindows(::Window show, const PixelRect& primary, const std::vector<PixelRect>& others)
        : Show(show), display_(glXGetCurrentDisplay()), context_(glXGetCurrentContext()) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, show, &attributes);
        XSetWindowAttributes set{};
        set.override_redirect = True;
        set.background_pixel = BlackPixel(display_, DefaultScreen(display_));
        set.border_pixel = 0;
        set.colormap = attributes.colormap;
        const ::Window root = DefaultRootWindow(display_);
        PrimaryGl = XCreateWindow(display_, root, primary.X, primary.Y, static_cast<unsigned>(primary.Width),
                                  static_cast<unsigned>(primary.Height), 0, attributes.depth, InputOutput,
                                  attributes.visual, CWColormap | CWOverrideRedirect | CWBackPixel | CWBorderPixel,
                                  &set);
        for (const PixelRect& area : others) {
            Black.push_back(XCreateWindow(display_, root, area.X, area.Y, static_cast<unsigned>(area.Width),
                                          static_cast<unsigned>(area.Height), 0, CopyFromParent, InputOutput,
                                          CopyFromParent, CWOverrideRedirect | CWBackPixel | CWBorderPixel, &set));
        }
    }
    ~BenchWindows() {
        glXMakeCurrent(display_, Show, context_);
        XDestroyWindow(display_, PrimaryGl);
        for (const ::Window window : Black) XDestroyWindow(display_, window);
        XSync(display_, False);
    }
    BenchWindows(const BenchWindows&) = delete;
    BenchWindows& operator=(const BenchWindows&) = delete;

    // Puts exactly `mapped` on screen, on top, and draws into `drawn` from now on: a window
    // under another one would swap only its visible part.
    void Arrange(const std::vector<::Window>& mapped, ::Window drawn) {
        for (const ::Window window : All()) {
            if (std::find(mapped.begin(), mapped.end(), window) == mapped.end()) XUnmapWindow(display_, window);
        }
        for (const ::Window window : mapped) XMapRaised(display_, window);
        XSync(display_, False);
        for (const ::Window window : mapped) {
            XWindowAttributes attributes;
            for (int i = 0; i < 400 && XGetWindowAttributes(display_, window, &attributes) &&
                            attributes.map_state != IsViewable;
                 ++i) {
                XSync(display_, False);
            }
        }
        glXMakeCurrent(display_, drawn, context_);
    }

    // What X11ShowPlatform::SwapBuffers does, for whichever window is drawn into.
    void Swap() { glXSwapBuffers(display_, glXGetCurrentDrawable()); }
    // Waits until the server has done all we asked.
    void Sync() { XSync(display_, False); }

private:
    std::vector<::Window> All() const {
        std::vector<::Window> all{Show, PrimaryGl};
        all.insert(all.end(), Black.begin(), Black.end());
        return all;
    }

    Display* display_;
    GLXContext context_;
};

// One way of putting the show on the desk: the windows on screen, the one drawn into, and
// how a frame is drawn there.
struct Arrangement {
    std::string Name;
    std::vector<::Window> Mapped;
    ::Window Drawn;
    std::function<void(Renderer&, DrawList&, const FrameInputs&)> Frame;
    std::string Goal;  // printed after its ratio to one monitor
};

// An arrangement's best round: frames per second, and the milliseconds of a frame spent
// drawing (up to a glFinish) and in the swap that follows; and the CPU milliseconds a frame
// costs this process and the X server, over all rounds (load from other programs barely
// changes those).
struct Figures {
    double Fps = 0;
    double DrawingMs = 0;
    double SwapMs = 0;
    double CpuMs = 0;
    double ServerCpuMs = 0;
};

// CPU time used over all the rounds of one arrangement.
struct CpuTotals {
    int Frames = 0;
    double Own = 0;
    double Server = 0;
};

// Draws `frames` frames, each finished before its swap so that the two can be told apart
// (llvmpipe's swap waits for the drawing anyway).
Figures MeasureFrames(Renderer& renderer, int frames, const std::function<void()>& draw, BenchWindows& windows,
                      int server, CpuTotals& cpu) {
    draw();
    windows.Swap();
    renderer.Finish();
    const double ownBefore = OwnCpuMs(), serverBefore = ProcessCpuMs(server);
    Ms drawing{}, swap{};
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        draw();
        renderer.Finish();
        const auto drawn = std::chrono::steady_clock::now();
        windows.Swap();
        const auto swapped = std::chrono::steady_clock::now();
        drawing += drawn - start;
        swap += swapped - drawn;
    }
    // The server's copy of the last swap may still be running: wait for it.
    windows.Sync();
    cpu.Frames += frames;
    cpu.Own += OwnCpuMs() - ownBefore;
    cpu.Server += ProcessCpuMs(server) - serverBefore;
    return {frames / ((drawing + swap).count() / 1000.0), drawing.count() / frames, swap.count() / frames};
}

// Alternating rounds over the arrangements, so that load from other programs on the machine
// hits each alike; the best round of each. Rounds of five frames, many of them: under a load
// of 6 to 9 on the 2 cores, ten rounds of fifteen left some arrangement without one quiet
// round, and the same drawing in two windows came out at 0.5 of itself.
std::vector<Figures> CompareArrangements(Renderer& renderer, BenchWindows& windows,
                                         const std::vector<Arrangement>& arrangements, int frames, TunnelState& state) {
    TunnelDrawing drawing;
    DrawList list;
    const SaverSettings settings;  // the default show: no FPS counter, no clock
    const OverlayPlacement overlays;
    std::vector<Figures> best(arrangements.size());
    std::vector<CpuTotals> cpu(arrangements.size());
    const int server = ServerProcess(glXGetCurrentDisplay());
    constexpr int framesPerRound = 5;
    const int rounds = std::max(1, frames / framesPerRound);
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < arrangements.size(); ++i) {
            const Arrangement& arrangement = arrangements[i];
            windows.Arrange(arrangement.Mapped, arrangement.Drawn);
            const auto draw = [&] {
                state.Tunnel_Angle += 0.3f;
                arrangement.Frame(renderer, list, {state, drawing, 0, settings, overlays, 0, TimeOfDay{}});
            };
            const Figures figures = MeasureFrames(renderer, framesPerRound, draw, windows, server, cpu[i]);
            if (figures.Fps > best[i].Fps) best[i] = figures;
        }
    }
    for (std::size_t i = 0; i < arrangements.size(); ++i) {
        best[i].CpuMs = cpu[i].Own / cpu[i].Frames;
        best[i].ServerCpuMs = cpu[i].Server / cpu[i].Frames;
    }
    return best;
}

// Frames per second and where a frame's time goes.
void PrintFigures(const std::string& name, const Figures& figures) {
    std::printf("  %-50s %5.1f fps = %5.1f ms: drawing %5.1f, swap %4.1f; CPU %5.1f ms + X server %4.1f ms\n",
                name.c_str(), figures.Fps, figures.DrawingMs + figures.SwapMs, figures.DrawingMs, figures.SwapMs,
                figures.CpuMs, figures.ServerCpuMs);
}

// Composes the show's frame over `layout` in a window `windowHeight` high.
std::function<void(Renderer&, DrawList&, const FrameInputs&)> ShowFrame(const ShowLayout& layout, int windowHeight) {
    return [layout, windowHeight](Renderer& renderer, DrawList& list, const FrameInputs& inputs) {
        ComposeMonitors(renderer, list, layout, windowHeight, inputs);
    };
}

}  // namespace

int BenchMonitors(int frames) {
    // The show's own window over every monitor: the bench makes the other windows it compares.
    X11ShowPlatform show({true, 0, MonitorMode::All});
    const DisplayMetrics display = show.MeasureDisplay();
    show.CreateGLWindow("monitors");
    Renderer& renderer = show.TheRenderer();
    renderer.PrepareCrossFades();
    const std::vector<TextureName> textures = UploadGroup(renderer, 2);
    const std::vector<MonitorInfo> monitors = show.ListMonitors();
    const PixelRect screen{0, 0, display.Width, display.Height};
    const ShowLayout primaryLayout = LayOutMonitors(monitors, MonitorMode::Primary, screen);
    const ShowLayout allLayout = LayOutMonitors(monitors, MonitorMode::All, screen);
    const PixelRect primary = primaryLayout.Viewports.front().Area;  // the layout puts it first
    std::vector<PixelRect> others;
    for (std::size_t i = 1; i < primaryLayout.Viewports.size(); ++i) others.push_back(primaryLayout.Viewports[i].Area);
    const int count = static_cast<int>(primaryLayout.Viewports.size());
    std::printf("%d monitor%s on a %dx%d screen, the primary %dx%d; drawn by %s\n", count, count == 1 ? "" : "s",
                display.Width, display.Height, primary.Width, primary.Height, renderer.Name().c_str());

    BenchWindows windows(glXGetCurrentDrawable(), primary, others);
    std::vector<Arrangement> arrangements;
    if (count == 1) {
        arrangements.push_back({"one monitor, the show's own window", {windows.Show}, windows.Show,
                                ShowFrame(primaryLayout, display.Height), ""});
    } else {
        // The show on a desk of the primary monitor alone: its window is that monitor.
        const PixelRect alone{0, 0, primary.Width, primary.Height};
        const ShowLayout aloneLayout = LayOutMonitors({{alone, true, 60}}, MonitorMode::Primary, alone);
        const std::string on = count == 2 ? " on two monitors" : " on " + std::to_string(count) + " monitors";
        std::vector<::Window> primaryAndBlack{windows.PrimaryGl};
        primaryAndBlack.insert(primaryAndBlack.end(), windows.Black.begin(), windows.Black.end());
        arrangements = {
            {"one monitor", {windows.PrimaryGl}, windows.PrimaryGl, ShowFrame(aloneLayout, primary.Height), ""},
            // The show's own arrangement in `primary` mode: nothing is drawn or copied for the
            // black monitors.
            {"primary" + on + " (GL window on the primary, others black X)", primaryAndBlack, windows.PrimaryGl,
             ShowFrame(aloneLayout, primary.Height), " (goal >= 0.95)"},
            {"all" + on, {windows.Show}, windows.Show, ShowFrame(allLayout, display.Height),
             count == 2 ? " (goal >= 0.45)" : ""},
            {"primary, one window over every monitor", {windows.Show}, windows.Show,
             ShowFrame(primaryLayout, display.Height), ""},
        };
    }

    for (const int layers : {1, 2}) {
        TunnelState state = TunnelWith(layers, textures);
        const std::vector<Figures> figures = CompareArrangements(renderer, windows, arrangements, frames, state);
        std::printf("%s:\n", layers == 1 ? "one layer" : "two layers (a cross-fade)");
        for (std::size_t i = 0; i < arrangements.size(); ++i) PrintFigures(arrangements[i].Name, figures[i]);
        // Ratios to one monitor, of frames per second and of CPU per frame (the latter hardly
        // moved by other programs' load).
        const double cpu = figures[0].CpuMs + figures[0].ServerCpuMs;
        for (std::size_t i = 1; i < arrangements.size(); ++i) {
            std::printf("  %s / one monitor: %.2f%s; by CPU per frame %.2f\n", arrangements[i].Name.c_str(),
                        figures[i].Fps / figures[0].Fps, arrangements[i].Goal.c_str(),
                        cpu / (figures[i].CpuMs + figures[i].ServerCpuMs));
        }
    }
    DeleteTextures(renderer, textures);
    return 0;
}

}  // namespace drellion
