// Frame intervals while the pictures stream in, against frames after.
#include "stream_benchmark.h"

#include <GL/glx.h>

#include <algorithm>
#include <stdexcept>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "bench_textures.h"
#include "images/texture_stream.h"
#include "images/texture_upload.h"
#include "platform/x11/x11_saver_platform.h"
#include "platform/x11/x11_gl_context.h"
#include "render/gl_textures.h"

namespace drellion {
namespace {

using Ms = std::chrono::duration<double, std::milli>;

// The value below which `share` of `values` lie.
double Percentile(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Texture uploads into whichever context is current, without a back end's programs: the
// loader thread's.
class ContextUploader final : public TextureUploader {
public:
    explicit ContextUploader(const GlLookup& lookup)
        : gl_(LoadGlFunctions(lookup)), textures_(gl_, ReadGlVersion(gl_)) {}
    TextureName Allocate(int width, int height, int levels) override { return textures_.Allocate(width, height, levels); }
    void UploadRows(TextureName texture, int level, int row, int width, int rows, const std::uint8_t* pixels) override {
        textures_.UploadRows(texture, level, row, width, rows, pixels);
    }
    void Finish() { gl_.Finish(); }

private:
    GlFunctions gl_;
    GlTextures textures_;
};

struct Intervals {
    std::vector<double> Streaming, After;
};

// Tunnel frames, each noting the interval since the swap before it.
struct TimedFrames {
    X11ShowPlatform& show;
    TunnelDrawing& drawing;
    TunnelState& state;
    DrawList list{};
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();

    void operator()(std::vector<double>& into) {
        const DisplayMetrics display = show.MeasureDisplay();
        TunnelFrame(show.TheRenderer(), list, state, drawing, display.Width, display.Height);
        show.SwapBuffers();
        const auto now = std::chrono::steady_clock::now();
        into.push_back(Ms(now - last).count());
        last = now;
    }
};

// Tunnel frames over the group's first pair while the rest streams in at `bytes` a frame,
// then as many frames (at least 100) after; the intervals between swaps of each part.
Intervals RunStream(X11ShowPlatform& show, TextureUploader& uploader, TunnelDrawing& drawing, int group,
                    std::size_t bytes) {
    TextureList list;
    TextureStream stream(group, 1);
    stream.Expect(list);
    stream.UploadNextWhole(uploader, list);
    stream.UploadNextWhole(uploader, list);
    TunnelState state = TunnelWith(1, {list.Id(1), list.Id(2)});
    Intervals intervals;
    TimedFrames frame{show, drawing, state};
    for (int i = 0; i < 3; ++i) frame(intervals.After);  // settles the first swaps
    intervals.After.clear();
    while (!stream.Complete()) {
        stream.Step(uploader, list, bytes);
        frame(intervals.Streaming);
    }
    const std::size_t after = std::max<std::size_t>(100, intervals.Streaming.size());
    while (intervals.After.size() < after) frame(intervals.After);
    DeleteTextures(show.TheRenderer(), {list.Texture_Ids.begin() + 1, list.Texture_Ids.end()});
    return intervals;
}

// The other way: a second context sharing the show's textures, current on a loader thread
// that uploads each picture whole while the main thread draws; the main thread takes each
// texture into the list once the loader has finished it.
Intervals RunSharedContextStream(X11ShowPlatform& show, TextureUploader& uploader, TunnelDrawing& drawing, int group) {
    Display* display = glXGetCurrentDisplay();
    GLXContext mainContext = glXGetCurrentContext();
    int configId = 0;
    glXQueryContext(display, mainContext, GLX_FBCONFIG_ID, &configId);
    const int wanted[] = {GLX_FBCONFIG_ID, configId, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display, DefaultScreen(display), wanted, &count);
    if (!configs || count == 0) throw std::runtime_error("no FBConfig for a shared context");
    GLXContext loaderContext = glXCreateNewContext(display, configs[0], GLX_RGBA_TYPE, mainContext, True);
    const int pbufferSize[] = {GLX_PBUFFER_WIDTH, 1, GLX_PBUFFER_HEIGHT, 1, None};
    GLXPbuffer pbuffer = glXCreatePbuffer(display, configs[0], pbufferSize);
    XFree(configs);
    if (!loaderContext) throw std::runtime_error("no shared context");

    TextureList list;
    TextureStream stream(group, 1);
    stream.Expect(list);
    stream.UploadNextWhole(uploader, list);
    stream.UploadNextWhole(uploader, list);
    std::mutex mutex;
    TextureList finished = list;  // written by the loader, taken by the main thread
    std::atomic<bool> done = false;
    TextureList mine = list;  // the loader's own
    std::thread loader([&] {
        glXMakeContextCurrent(display, pbuffer, pbuffer, loaderContext);
        ContextUploader own(&X11GlContext::ProcAddress);
        while (!stream.Complete()) {
            stream.Step(own, mine, static_cast<std::size_t>(-1));
            own.Finish();  // the texture is whole before the other context draws with it
            std::lock_guard lock(mutex);
            finished = mine;
        }
        glXMakeContextCurrent(display, None, None, nullptr);
        done = true;
    });
    TunnelState state = TunnelWith(1, {list.Id(1), list.Id(2)});
    Intervals intervals;
    TimedFrames frame{show, drawing, state};
    while (!done) {
        {
            std::lock_guard lock(mutex);
            list = finished;
        }
        frame(intervals.Streaming);
    }
    loader.join();
    const std::size_t after = std::max<std::size_t>(100, intervals.Streaming.size());
    while (intervals.After.size() < after) frame(intervals.After);
    DeleteTextures(show.TheRenderer(), {finished.Texture_Ids.begin() + 1, finished.Texture_Ids.end()});
    glXDestroyPbuffer(display, pbuffer);
    glXDestroyContext(display, loaderContext);
    return intervals;
}

// Prints one way's figures.
void Report(const DisplayMetrics& display, int group, const char* way, const Intervals& intervals) {
    const double median = Percentile(intervals.Streaming, 0.5);
    const double p99 = Percentile(intervals.Streaming, 0.99);
    const double afterMedian = Percentile(intervals.After, 0.5);
    std::printf(
        "%dx%d, group %d, %s: %zu frames while streaming, median %.1f ms, p99 %.1f ms, p99 / median %.2f "
        "(goal <= 1.5), longest %.1f ms; after: median %.1f ms, p99 %.1f ms; streaming p99 / after median %.2f\n",
        display.Width, display.Height, group, way, intervals.Streaming.size(), median, p99, p99 / median,
        Percentile(intervals.Streaming, 1.0), afterMedian, Percentile(intervals.After, 0.99), p99 / afterMedian);
}

}  // namespace

int BenchStream(int runs) {
    X11ShowPlatform show({true, 0});
    const DisplayMetrics display = show.MeasureDisplay();
    show.CreateGLWindow("stream");
    Renderer& uploader = show.TheRenderer();
    uploader.PrepareCrossFades();
    TunnelDrawing drawing;
    struct Way {
        const char* Name;
        std::size_t Bytes;
    };
    const Way ways[] = {{"a share per frame (the show's)", ShowUploadBytesPerFrame},
                        {"a whole picture per frame", static_cast<std::size_t>(-1)}};
    for (int run = 0; run < runs; ++run) {
        const int group = run % 3 + 1;
        for (const Way& way : ways) {
            Report(display, group, way.Name, RunStream(show, uploader, drawing, group, way.Bytes));
        }
        Report(display, group, "a shared context on a loader thread",
               RunSharedContextStream(show, uploader, drawing, group));
    }
    return 0;
}

}  // namespace drellion
