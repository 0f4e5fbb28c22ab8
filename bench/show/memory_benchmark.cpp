// The memory benchmark: the floor computed and measured, then the show sampled every 100 ms.
#include "memory_benchmark.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "images/texture_group.h"
#include "images/tga_image.h"
#include "platform/x11/x11_gl_context.h"
#include "platform/x11/x11_show.h"
#include "process_memory.h"
#include "resources/find_resource.h"
#include "show_group.h"

namespace drellion {
namespace {

using Clock = std::chrono::steady_clock;

double Mb(double bytes) { return bytes / (1024.0 * 1024.0); }

// Bytes of a picture's texture: every level of its full mip chain in RGBA8.
double MipChainBytes(int width, int height) {
    double bytes = 0;
    for (int w = width, h = height;; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) {
        bytes += 4.0 * w * h;
        if (w == 1 && h == 1) return bytes;
    }
}

// The texture storage of one picture group, from the pictures decoded and tiled as the show
// does: the count of each tiled size, and the bytes.
struct GroupStorage {
    std::map<std::pair<int, int>, int> Sizes;
    double Bytes = 0;
};

GroupStorage MeasureGroup(int group) {
    GroupStorage storage;
    LoadTextureGroup(group, [&](RgbPicture&& picture) {
        ++storage.Sizes[{picture.Width, picture.Height}];
        storage.Bytes += MipChainBytes(picture.Width, picture.Height);
        return true;
    });
    return storage;
}

// The show's frame-buffer configuration and what it needs at the show window's size.
struct FrameBuffers {
    int Width = 0, Height = 0;
    int BufferBits = 0, Depth = 0, Stencil = 0, Accum = 0, Samples = 0, Visual = 0;
    bool Double = false;
    double Colour = 0;        // one colour buffer
    double DepthStencil = 0;  // the depth and stencil buffer
    double AccumBuffer = 0;
    double Total() const { return Colour * (Double ? 2 : 1) + DepthStencil + AccumBuffer; }
};

// Bytes per pixel a software renderer stores `bits` in: 16-bit formats in 2, 24 and 32 in 4.
int StoredBytes(int bits) { return bits == 0 ? 0 : bits <= 16 ? 2 : bits <= 32 ? 4 : 8; }

FrameBuffers MeasureFrameBuffers() {
    FrameBuffers buffers;
    {
        // The show's own window: the primary monitor, as the show plans it.
        X11ShowPlatform show({true, 0});
        const DisplayMetrics window = show.MeasureDisplay();
        buffers.Width = window.Width;
        buffers.Height = window.Height;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) throw std::runtime_error("no display");
    {
        X11GlContext gl(display, DefaultScreen(display));
        const GLXFBConfig config = gl.ChooseOwnConfig();
        int doubled = 0, red = 0, green = 0, blue = 0, alpha = 0;
        const auto attribute = [&](int name, int& value) { glXGetFBConfigAttrib(display, config, name, &value); };
        attribute(GLX_BUFFER_SIZE, buffers.BufferBits);
        attribute(GLX_DEPTH_SIZE, buffers.Depth);
        attribute(GLX_STENCIL_SIZE, buffers.Stencil);
        attribute(GLX_DOUBLEBUFFER, doubled);
        attribute(GLX_ACCUM_RED_SIZE, red);
        attribute(GLX_ACCUM_GREEN_SIZE, green);
        attribute(GLX_ACCUM_BLUE_SIZE, blue);
        attribute(GLX_ACCUM_ALPHA_SIZE, alpha);
        attribute(GLX_SAMPLES, buffers.Samples);
        attribute(GLX_VISUAL_ID, buffers.Visual);
        buffers.Double = doubled != 0;
        buffers.Accum = red + green + blue + alpha;
    }
    XCloseDisplay(display);
    const double pixels = static_cast<double>(buffers.Width) * buffers.Height * std::max(buffers.Samples, 1);
    buffers.Colour = pixels * StoredBytes(buffers.BufferBits);
    buffers.DepthStencil = pixels * StoredBytes(buffers.Depth + buffers.Stencil);
    buffers.AccumBuffer = pixels * buffers.Accum / 8.0;
    return buffers;
}

// The names of the process's threads.
std::multiset<std::string> ThreadNames(int pid) {
    std::multiset<std::string> names;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", error)) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name)) names.insert(name);
    }
    return names;
}

// "+a +a -b": the threads that came and went between two lists.
std::string ThreadChanges(const std::multiset<std::string>& before, const std::multiset<std::string>& after) {
    std::vector<std::string> came, went;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(came));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(went));
    std::string text;
    for (const std::string& name : came) text += " +" + name;
    for (const std::string& name : went) text += " -" + name;
    return text;
}

// The show's RSS over time, its threads' comings and goings, and its memory at the highest
// sample and at the end.
struct ShowRun {
    std::vector<std::pair<double, long>> Rss;              // seconds, kB
    std::vector<std::pair<double, std::string>> Threads;  // seconds, what changed
    long PeakKb = 0;                                       // VmHWM at the end
    int Group = 0;                                         // the pictures it loaded
    double HighestAt = 0;
    long HighestKb = 0;
    MemoryKinds AtHighest, AtEnd;
};

ShowRun RunShow(const std::string& show, int seconds) {
    const std::string program = std::filesystem::canonical(show).string();
    char config[] = "/tmp/drellion-bench-memory-XXXXXX";
    if (!mkdtemp(config)) throw std::runtime_error("no temporary folder");
    ShowRun run;
    try {
        ChildProcess process({program, "/s"}, {std::string("XDG_CONFIG_HOME=") + config}, false);
        const int pid = process.Pid();
        const Clock::time_point start = Clock::now();
        // Until the exec, the child is a copy of this program: its threads and memory are ours.
        std::error_code error;
        while (std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/exe", error) != program &&
               Clock::now() - start < std::chrono::seconds(2)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::multiset<std::string> threads;
        long threadCount = 0;
        for (Clock::time_point next = start; next - start <= std::chrono::seconds(seconds);
             next += std::chrono::milliseconds(100)) {
            std::this_thread::sleep_until(next);
            const double t = std::chrono::duration<double>(Clock::now() - start).count();
            const long rss = StatusField(pid, "VmRSS");
            if (rss < 0) throw std::runtime_error("the show ended early");
            run.Rss.push_back({t, rss});
            const long count = StatusField(pid, "Threads");
            if (count != threadCount) {
                const std::multiset<std::string> now = ThreadNames(pid);
                const std::string changes = ThreadChanges(threads, now);
                if (!changes.empty()) run.Threads.push_back({t, changes});
                threads = now;
                threadCount = count;
            }
            // A new highest sample: what the memory is made of now (a few ms of reading).
            if (rss > run.HighestKb) {
                run.AtHighest = ReadMemoryKinds(pid, program);
                run.HighestKb = rss;
                run.HighestAt = t;
            }
        }
        run.PeakKb = StatusField(pid, "VmHWM");
        run.AtEnd = ReadMemoryKinds(pid, program);
        run.Group = LoadedGroup(pid, program);
        process.Stop();
    } catch (...) {
        std::filesystem::remove_all(config);
        throw;
    }
    std::filesystem::remove_all(config);
    return run;
}

// a − b, kind by kind and file by file (without the list of large mappings).
MemoryKinds Minus(const MemoryKinds& a, const MemoryKinds& b) {
    MemoryKinds d;
    d.Heap = a.Heap - b.Heap;
    d.ThreadArenas = a.ThreadArenas - b.ThreadArenas;
    d.Stacks = a.Stacks - b.Stacks;
    d.SharedMemory = a.SharedMemory - b.SharedMemory;
    d.LargeAnonymous = a.LargeAnonymous - b.LargeAnonymous;
    d.SmallAnonymous = a.SmallAnonymous - b.SmallAnonymous;
    d.FileClean = a.FileClean - b.FileClean;
    d.FileDirty = a.FileDirty - b.FileDirty;
    d.Files = a.Files;
    for (const auto& [file, kb] : b.Files) d.Files[file] -= kb;
    return d;
}

}  // namespace

int BenchMemory(int seconds, const std::string& show) {
    // Texture storage: every group's pictures at their tiled size, full mip chains, RGBA8.
    std::printf("texture storage (RGBA8, full mip chains, from the decoded and tiled pictures):\n");
    double groupBytes[4] = {};
    int largestGroup = 1;
    for (int group = 1; group <= 3; ++group) {
        const GroupStorage storage = MeasureGroup(group);
        std::printf("  group %d:", group);
        for (const auto& [size, count] : storage.Sizes) std::printf(" %d x %dx%d", count, size.first, size.second);
        std::printf(", %.1f MB\n", Mb(storage.Bytes));
        groupBytes[group] = storage.Bytes;
        if (storage.Bytes > groupBytes[largestGroup]) largestGroup = group;
    }
    TTGAImage font;
    ByteStream stream(FindResource("FONTLINES", "TGA"));
    font.ReadFromStream(stream);
    const double fontBytes = MipChainBytes(font.Header().Width, font.Header().Height);
    std::printf("  font %dx%d: %.2f MB\n", font.Header().Width, font.Header().Height, Mb(fontBytes));

    // Frame buffers of the show's configuration at its window's size.
    const FrameBuffers buffers = MeasureFrameBuffers();
    std::printf("frame buffers: visual 0x%x, %d-bit colour, depth %d, stencil %d, %s, accumulation %d bits, "
                "%d samples, at %dx%d:\n",
                buffers.Visual, buffers.BufferBits, buffers.Depth, buffers.Stencil,
                buffers.Double ? "double-buffered" : "single-buffered", buffers.Accum, buffers.Samples,
                buffers.Width, buffers.Height);
    std::printf("  colour %s%.1f MB, depth/stencil %.1f MB, accumulation %.1f MB: %.1f MB\n",
                buffers.Double ? "2 x " : "", Mb(buffers.Colour), Mb(buffers.DepthStencil), Mb(buffers.AccumBuffer),
                Mb(buffers.Total()));

    // The empty GLX program, same configuration and window size.
    MemoryKinds empty;
    long emptyPeakKb = 0;
    {
        ChildProcess process({OwnFolder() + "/drellion_empty_glx", "10", std::to_string(buffers.Width),
                              std::to_string(buffers.Height)});
        if (process.ReadLine() != "ready") {
            std::fprintf(stderr, "memory benchmark: the empty GLX program failed\n");
            return 1;
        }
        emptyPeakKb = StatusField(process.Pid(), "VmHWM");
        empty = ReadMemoryKinds(process.Pid(), "");
        process.CloseInput();
        process.Wait();
    }
    std::printf("empty GLX program: peak %.1f MB (VmHWM); the swap's XShm image: %s\n", emptyPeakKb / 1024.0,
                empty.SharedMemory * 1024.0 >= buffers.Colour
                    ? "the back buffer itself, a shared segment (Mesa's software path), not counted again"
                    : "no shared segment seen");

    // The show.
    const ShowRun run = RunShow(show, seconds);
    const int group = run.Group != 0 ? run.Group : largestGroup;
    const double textures = groupBytes[group] + fontBytes;
    std::printf("the show loaded group %d%s\n", group, run.Group != 0 ? "" : " (not told: the largest is counted)");
    const double floor = textures + buffers.Total() + emptyPeakKb * 1024.0;
    std::printf("floor: textures (group %d and the font) %.1f + frame buffers %.1f + empty GLX %.1f = %.1f MB\n", group,
                Mb(textures), Mb(buffers.Total()), emptyPeakKb / 1024.0, Mb(floor));
    std::printf("show: peak %.1f MB (VmHWM over %d s); highest 100 ms sample %.1f MB at %.1f s; at the end %.1f MB\n",
                run.PeakKb / 1024.0, seconds, run.HighestKb / 1024.0, run.HighestAt, run.Rss.back().second / 1024.0);
    std::printf("peak / floor: %.2f (goal <= 1.2)\n", run.PeakKb * 1024.0 / floor);
    std::printf("peak / (textures + empty GLX), the buffers the empty program holds counted once: %.2f\n",
                run.PeakKb * 1024.0 / (textures + emptyPeakKb * 1024.0));

    std::printf("the show's RSS every 0.5 s, MB:");
    for (std::size_t i = 0; i < run.Rss.size(); i += 5) {
        if (i % 50 == 0) std::printf("\n  %4.1f s:", run.Rss[i].first);
        std::printf(" %6.1f", run.Rss[i].second / 1024.0);
    }
    std::printf("\nthe show's threads (the unnamed ones carry the program's name):\n");
    for (const auto& [t, changes] : run.Threads) {
        std::printf("  %4.1f s:%s\n", t, changes.c_str());
    }
    std::printf("what the memory is made of:\n");
    char highest[32];
    std::snprintf(highest, sizeof highest, "show %.1f s", run.HighestAt);
    PrintMemoryKinds({{"empty GLX", empty},
                      {highest, run.AtHighest},
                      {"show end", run.AtEnd},
                      {"peak-empty", Minus(run.AtHighest, empty)}});
    return 0;
}

}  // namespace drellion
