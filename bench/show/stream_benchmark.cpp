// Frame intervals while the pictures stream in, against frames after.
#include "stream_benchmark.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench_textures.h"
#include "display/gl_setup.h"
#include "gl/gl_api.h"
#include "images/texture_stream.h"
#include "images/texture_upload.h"
#include "platform/x11/x11_saver_platform.h"
#include "tunnel/cross_fade_pass.h"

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

struct Intervals {
    std::vector<double> Streaming, After;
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
    auto last = std::chrono::steady_clock::now();
    const auto frame = [&](std::vector<double>& into) {
        TunnelFrame(state, drawing);
        show.SwapBuffers();
        const auto now = std::chrono::steady_clock::now();
        into.push_back(Ms(now - last).count());
        last = now;
    };
    for (int i = 0; i < 3; ++i) frame(intervals.After);  // settles the first swaps
    intervals.After.clear();
    while (!stream.Complete()) {
        stream.Step(uploader, list, bytes);
        frame(intervals.Streaming);
    }
    const std::size_t after = std::max<std::size_t>(100, intervals.Streaming.size());
    while (intervals.After.size() < after) frame(intervals.After);
    glDeleteTextures(static_cast<GLsizei>(list.Texture_Ids.size() - 1), list.Texture_Ids.data() + 1);
    return intervals;
}

}  // namespace

int BenchStream(int runs) {
    X11ShowPlatform show({true, 0});
    const DisplayMetrics display = show.MeasureDisplay();
    show.CreateGLWindow("stream");
    InitGLState();
    ResizeViewport(display.Width, display.Height);
    glEnable(GL_TEXTURE_2D);
    const auto lookup = [&show](const char* name) { return show.GetGLProcAddress(name); };
    GLTextureUploader uploader(ResolveTextureUploadCaps(lookup));
    TunnelDrawing drawing;
    drawing.OnePass = PrepareCrossFadePass(lookup);
    struct Way {
        const char* Name;
        std::size_t Bytes;
    };
    const Way ways[] = {{"a share per frame (the show's)", ShowUploadBytesPerFrame},
                        {"a whole picture per frame", static_cast<std::size_t>(-1)}};
    for (int run = 0; run < runs; ++run) {
        for (const Way& way : ways) {
            const int group = run % 3 + 1;
            const Intervals intervals = RunStream(show, uploader, drawing, group, way.Bytes);
            const double median = Percentile(intervals.Streaming, 0.5);
            const double p99 = Percentile(intervals.Streaming, 0.99);
            const double afterMedian = Percentile(intervals.After, 0.5);
            std::printf(
                "%dx%d, group %d, %s: %zu frames while streaming, median %.1f ms, p99 %.1f ms, p99 / median %.2f "
                "(goal <= 1.5); after: median %.1f ms, p99 %.1f ms; streaming median / after median %.2f\n",
                display.Width, display.Height, group, way.Name, intervals.Streaming.size(), median, p99, p99 / median,
                afterMedian, Percentile(intervals.After, 0.99), median / afterMedian);
        }
    }
    return 0;
}

}  // namespace drellion
