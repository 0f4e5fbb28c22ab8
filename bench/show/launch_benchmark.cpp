// Launch to the first tunnel frame against its floor. Each measurement runs in a fresh child
// process, so both pay for loading the GL driver as a real start does.
#include "launch_benchmark.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <vector>

#include "bench_platform.h"
#include "images/texture_group.h"
#include "images/texture_pixels.h"
#include "images/texture_upload.h"
#include "platform/x11/x11_saver_platform.h"
#include "shell/start_saver.h"

namespace drellion {
namespace {

using Ms = std::chrono::duration<double, std::milli>;

// Ends the X11 show right after its first frame, noting when that was.
class FirstFrameShow final : public ForwardingShow {
public:
    FirstFrameShow(std::unique_ptr<ShowPlatform> inner, std::chrono::steady_clock::time_point& firstFrame)
        : ForwardingShow(std::move(inner)), firstFrame_(firstFrame) {}
    bool PollEvent(Event& event) override {
        if (!swapped_) return ForwardingShow::PollEvent(event);
        event = {EventKind::Close};
        return true;
    }
    void SwapBuffers() override {
        ForwardingShow::SwapBuffers();
        TheRenderer().Finish();
        if (!swapped_) firstFrame_ = std::chrono::steady_clock::now();
        swapped_ = true;
    }

private:
    std::chrono::steady_clock::time_point& firstFrame_;
    bool swapped_ = false;
};

// The show from its start to its first frame, in milliseconds; negative on failure.
double LaunchOnce(const std::filesystem::path& data) {
    std::chrono::steady_clock::time_point firstFrame{};
    BenchPlatform platform(data, {true, 0}, [&](std::unique_ptr<ShowPlatform> show) {
        return std::make_unique<FirstFrameShow>(std::move(show), firstFrame);
    });
    const auto start = std::chrono::steady_clock::now();
    if (StartSaver({"/s"}, platform) != 0) return -1;
    return Ms(firstFrame - start).count();
}

// The floor: the display opened, the GL window and context made, and the pair at positions 1
// and 2 of `group` decoded, tiled, given their levels and uploaded, one after the other.
double FloorOnce(int group) {
    const auto start = std::chrono::steady_clock::now();
    X11ShowPlatform show({true, 0});
    show.MeasureDisplay();
    show.CreateGLWindow("floor");
    LoadTexturePictures(group, {1, 2}, [&](int position, RgbPicture&& picture) {
        UploadTexturePixels(show.TheRenderer(), PrepareTexturePixels(picture, position));
        return true;
    });
    show.TheRenderer().Finish();
    return Ms(std::chrono::steady_clock::now() - start).count();
}

// Runs `measure` in a child process and returns what it measured; negative on failure.
double InChild(const std::function<double()>& measure) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        double ms = -1;
        try {
            ms = measure();
        } catch (...) {
        }
        if (write(fds[1], &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms)) _exit(1);
        _exit(0);
    }
    close(fds[1]);
    double ms = -1;
    if (child < 0 || read(fds[0], &ms, sizeof ms) != static_cast<ssize_t>(sizeof ms)) ms = -1;
    close(fds[0]);
    if (child > 0) waitpid(child, nullptr, 0);
    return ms;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int BenchLaunch(int runs) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "drellion-bench-launch";
    std::vector<double> launches, floors;
    for (int run = 0; run < runs; ++run) {
        const double launch = InChild([&] { return LaunchOnce(data); });
        const double floor = InChild([run] { return FloorOnce(run % 3 + 1); });
        if (launch < 0 || floor < 0) return 1;
        launches.push_back(launch);
        floors.push_back(floor);
        std::printf("run %d: launch %.0f ms, floor %.0f ms, ratio %.2f\n", run + 1, launch, floor, launch / floor);
    }
    std::filesystem::remove_all(data);
    const double launch = Median(launches);
    const double floor = Median(floors);
    std::printf("launch to first frame: %.0f ms (median of %d; goal < 200 ms)\n", launch, runs);
    std::printf("floor (GL set-up + the first pair decoded, tiled and uploaded alone): %.0f ms (median)\n", floor);
    std::printf("launch / floor: %.2f (goal <= 1.3)\n", launch / floor);
    return 0;
}

}  // namespace drellion
