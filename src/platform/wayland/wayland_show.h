// The show on a Wayland compositor: a full-screen xdg-shell toplevel on each output (the
// tunnel's with an EGL surface, the others black), the seat's input, frame pacing by frame
// callbacks, and the end of the show.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "display/monitor_layout.h"
#include "platform/platform.h"
#include "platform/wayland/wayland_black_window.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_egl_context.h"
#include "platform/wayland/wayland_gamma.h"
#include "platform/wayland/wayland_input_queue.h"
#include "platform/wayland/wayland_toplevel.h"
#include "render/gl_offscreen_frame.h"
#include "render/renderer.h"

struct wl_buffer;
struct wl_callback;

namespace drellion {

// How long a swap waits for the compositor to show the last frame; a surface nobody sees
// (another window over it, the output off) gets no frame callbacks, and the show must still
// see its input and stop requests.
inline constexpr int FrameWaitMs = 100;
// A frame not shown after this long: the compositor shows the show nowhere, as if the
// display slept.
inline constexpr int UnshownFrameAsleepMs = 1000;

// ShowPlatform on wayland-client, xdg-shell and EGL.
class WaylandShowPlatform final : public ShowPlatform {
public:
    // Connects to the compositor and plans the windows by the monitor rule. Throws
    // ShowStartError.
    explicit WaylandShowPlatform(MonitorMode monitors);
    ~WaylandShowPlatform() override;
    WaylandShowPlatform(const WaylandShowPlatform&) = delete;
    WaylandShowPlatform& operator=(const WaylandShowPlatform&) = delete;

    DisplayMetrics MeasureDisplay() override;
    std::vector<MonitorInfo> ListMonitors() override;
    void ShowLoadingScreen(const LoaderScene& scene) override;
    void PumpMessages() override;
    void CreateGLWindow(const std::string& title) override;
    Renderer& TheRenderer() override { return *renderer_; }
    void ShowGLWindow() override;
    // Swaps then wait for the compositor's frame callback.
    bool EnableVSync() override;
    int RefreshRateHz() override;
    bool PollEvent(Event& event) override;
    void SwapBuffers() override;
    void WaitForEvents(int ms) override;
    // No client may ask a Wayland compositor about power saving: a frame that has not been
    // shown for UnshownFrameAsleepMs counts as asleep, and the next frame callback wakes it.
    bool DisplayAsleep() override;
    // wlr-gamma-control where the compositor offers it; otherwise null, after one line on stderr.
    DisplayGamma* Gamma() override;
    // The compositor gives each output's ramp back itself when this process ends: no watchdog.
    std::unique_ptr<GammaWatchdog> StartGammaWatchdog() override { return nullptr; }
    // Throws ShowStartError once the connection to the compositor was lost.
    void ReleaseGL() override;
    // A host window is an X11 window: nothing to tell here.
    void NotifyHostShowEnded(std::int64_t) override {}
    bool StopRequested() override;
    // Signals end the show through the frame loop.
    void SetUrgentEnd(std::function<void()>) override {}
    // The quick end may give the ramps back beside the show's thread: the gamma then only
    // sends its requests, which libwayland takes from any thread.
    bool CanAwaitEndRequest() override { return true; }
    // A stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT) or the seat's input, read from the
    // seat's own queue; the show's thread gets the same input.
    bool AwaitEndRequest(int ms, std::deque<Event>& input) override;

private:
    // One output with the tunnel: its toplevel, EGL surface and part of the frame.
    struct TunnelWindow {
        WaylandOutput* Output = nullptr;
        std::unique_ptr<WaylandToplevel> Toplevel;
        std::unique_ptr<WaylandEglSurface> Surface;
        PixelRect Area;  // in the frame's coordinates
        wl_buffer* Loader = nullptr;  // the loading screen in shared memory, until a GL frame is shown
    };
    // Makes the windows and the GL context once; later calls do nothing.
    void EnsureWindows();
    // Makes the tunnel's full-screen toplevels once, before any GL.
    void EnsureToplevels();
    // Makes the black windows once, before any GL: they paint themselves when configured.
    void EnsureBlackWindows();
    // A toplevel on `output` for the tunnel, once the compositor has configured it; its
    // configure taken. Throws ShowStartError when the connection breaks meanwhile.
    std::unique_ptr<WaylandToplevel> MakeTunnelToplevel(WaylandOutput* output);
    // The size of a tunnel window: the compositor's, else its output's.
    static int WidthOf(const TunnelWindow& window);
    static int HeightOf(const TunnelWindow& window);
    // Puts the loading screen on each tunnel window in shared memory; false when one could not
    // have its buffer.
    bool PutLoaderBuffers(const LoaderScene& scene);
    // Lets the loading screen's buffers go.
    void DropLoaderBuffers();
    // Draws the loading screen with GL where it could not go up in shared memory.
    void DrawLoaderWithGl();
    // A tunnel window on `output`, its part of the frame at `area`.
    TunnelWindow MakeTunnelWindow(WaylandOutput* output, const PixelRect& area);
    // A black window on `output`; it paints itself once configured.
    std::unique_ptr<WaylandBlackWindow> MakeBlackWindow(WaylandOutput* output);
    // Destroys tunnel windows: their EGL surfaces first, then their toplevels under the
    // shared queue's lock.
    void DropTunnelWindows(std::vector<TunnelWindow>& windows);
    // The black windows where the plan now wants them: those of outputs no longer black go,
    // outputs newly black get one.
    void FollowBlackOutputs();
    // Sorts the outputs there are by the plan: the tunnel's (inside its window) and the black ones.
    void SortOutputs();
    // Outputs came or went: the windows go where the monitor rule now puts them (in
    // wayland_show_relayout.cpp), and the core hears of it.
    void FollowOutputs();
    // Shows what was drawn on every tunnel window and asks when the first shows it.
    void Present();
    // Waits until the last frame was shown (FrameWaitMs at most).
    void WaitForFrameShown();
    // Takes each tunnel window's last configure; true when the first one's size changed.
    bool TakeTunnelConfigures();
    // Queues the input and the closes read so far, then the changes of the windows (size), as events.
    void QueueWindowEvents();
    // Releases the windows and the context (nothing goes through a lost connection).
    void ReleaseWindows();
    static void OnFrameDone(void* data, wl_callback* callback, std::uint32_t time);

    MonitorMode mode_;
    WaylandConnection connection_;
    std::deque<Event> pending_;
    // The seat and the windows' xdg-shell objects, read by either thread; made in the
    // constructor, kept to the end.
    std::optional<WaylandInputQueue> input_;
    ShowWindows plan_;
    std::vector<WaylandOutput*> tunnelOutputs_;
    std::vector<WaylandOutput*> blackOutputs_;
    std::optional<WaylandEglContext> egl_;
    std::vector<TunnelWindow> tunnels_;
    std::vector<std::unique_ptr<WaylandBlackWindow>> blacks_;  // made and destroyed under input_'s lock
    std::unique_ptr<Renderer> renderer_;  // draws into the EGL context
    std::unique_ptr<GlOffscreenFrame> spanning_;  // with the tunnel on several outputs
    int width_ = 0, height_ = 0;  // the frame the core draws
    std::string title_ = "drellion";
    bool vsync_ = false;
    wl_callback* frameCallback_ = nullptr;
    std::int64_t frameAskedMs_ = 0;
    bool toplevelsMade_ = false;
    bool blacksMade_ = false;
    std::optional<LoaderScene> loaderScene_;  // drawn with GL where shared memory failed
    bool released_ = false;
    bool gammaAsked_ = false;
    std::optional<WaylandDisplayGamma> gamma_;
};

}  // namespace drellion
