// The show's windows on a Wayland compositor, the event queue, swaps and the end of the show.
#include "platform/wayland/wayland_show.h"

#include <wayland-client.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "display/loader_drawing.h"
#include "platform/wayland/wayland_shm_buffer.h"
#include "platform/wayland/wayland_loader_buffer.h"
#include "platform/linux/linux_signals.h"
#include "render/open_renderer.h"
#include "render/renderer_unavailable.h"

namespace drellion {
namespace {

// Milliseconds on the steady clock.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// True when `inner` lies inside `outer`.
bool Inside(const PixelRect& inner, const PixelRect& outer) {
    return inner.X >= outer.X && inner.Y >= outer.Y && inner.X + inner.Width <= outer.X + outer.Width &&
           inner.Y + inner.Height <= outer.Y + outer.Height;
}

}  // namespace

WaylandShowPlatform::WaylandShowPlatform(MonitorMode monitors) : mode_(monitors) {
    input_.emplace(connection_);  // the seat's devices and keymap
    // The monitor rule on the outputs: the tunnel's window covers the outputs inside its
    // area, every other output gets a black window.
    std::vector<MonitorInfo> listed;
    for (const auto& output : connection_.Outputs()) listed.push_back(output->Monitor());
    const MonitorInfo first = listed.front();
    plan_ = PlanShowWindows(listed, mode_, first.Area);
    SortOutputs();
    width_ = plan_.Gl.Width;
    height_ = plan_.Gl.Height;
}

void WaylandShowPlatform::SortOutputs() {
    tunnelOutputs_.clear();
    blackOutputs_.clear();
    for (const auto& output : connection_.Outputs()) {
        const PixelRect area = output->Monitor().Area;
        if (output->Gone || area.Width <= 0 || area.Height <= 0) continue;  // nothing to cover
        (Inside(area, plan_.Gl) ? tunnelOutputs_ : blackOutputs_).push_back(output.get());
    }
    if (tunnelOutputs_.empty()) {
        for (const auto& output : connection_.Outputs()) {
            if (output->Gone) continue;
            tunnelOutputs_.push_back(output.get());
            std::erase(blackOutputs_, output.get());
            break;
        }
    }
}

WaylandShowPlatform::~WaylandShowPlatform() {
    ReleaseWindows();
}

DisplayMetrics WaylandShowPlatform::MeasureDisplay() {
    return {width_, height_, 24};
}

std::vector<MonitorInfo> WaylandShowPlatform::ListMonitors() {
    return plan_.InGlWindow;
}

std::unique_ptr<WaylandToplevel> WaylandShowPlatform::MakeTunnelToplevel(WaylandOutput* output) {
    std::unique_ptr<WaylandToplevel> toplevel;
    {
        const std::lock_guard<std::mutex> lock(input_->Lock());
        toplevel = std::make_unique<WaylandToplevel>(connection_, *input_, output->Output, title_, false);
    }
    // Its first configure says the size; a buffer may be attached only once it is acknowledged.
    WaylandToplevel* made = toplevel.get();
    if (!input_->PumpUntil([made] { return made->Configured(); })) {
        const std::lock_guard<std::mutex> lock(input_->Lock());
        toplevel.reset();
        throw ShowStartError(MessageId::WaylandLost, {connection_.Name()});
    }
    const std::lock_guard<std::mutex> lock(input_->Lock());
    toplevel->TakeConfigure();
    return toplevel;
}

void WaylandShowPlatform::EnsureToplevels() {
    if (toplevelsMade_ || released_) return;
    toplevelsMade_ = true;
    for (WaylandOutput* output : tunnelOutputs_) {
        TunnelWindow window;
        window.Output = output;
        window.Toplevel = MakeTunnelToplevel(output);
        const MonitorInfo monitor = output->Monitor();
        window.Area = {monitor.Area.X - plan_.Gl.X, monitor.Area.Y - plan_.Gl.Y, monitor.Area.Width,
                       monitor.Area.Height};
        tunnels_.push_back(std::move(window));
    }
}

int WaylandShowPlatform::WidthOf(const TunnelWindow& window) {
    return window.Toplevel->Width() > 0 ? window.Toplevel->Width() : window.Area.Width;
}

int WaylandShowPlatform::HeightOf(const TunnelWindow& window) {
    return window.Toplevel->Height() > 0 ? window.Toplevel->Height() : window.Area.Height;
}

bool WaylandShowPlatform::PutLoaderBuffers(const LoaderScene& scene) {
    bool all = true;
    for (TunnelWindow& window : tunnels_) {
        window.Loader = MakeLoaderBuffer(connection_.Shm(), scene, width_, height_, window.Area, WidthOf(window),
                                         HeightOf(window));
        if (!window.Loader) {
            all = false;
            continue;
        }
        const std::lock_guard<std::mutex> lock(input_->Lock());
        window.Toplevel->AckTaken();
        wl_surface_attach(window.Toplevel->Surface(), window.Loader, 0, 0);
        wl_surface_damage(window.Toplevel->Surface(), 0, 0, INT32_MAX, INT32_MAX);
        wl_surface_commit(window.Toplevel->Surface());
        // While this thread loads the driver, configures of the same size are answered by the
        // watching thread: sway waits for each answer (200 ms at most) before it shows the
        // black windows' changes.
        window.Toplevel->AnswerUnchanged(WidthOf(window), HeightOf(window));
    }
    connection_.Dispatch(0);  // sends the commits
    return all;
}

void WaylandShowPlatform::DropLoaderBuffers() {
    // Once a GL frame is committed over it the compositor needs the memory no more; the
    // memory is never written again, so an early drop cannot change what shows.
    for (TunnelWindow& window : tunnels_) {
        if (!window.Loader) continue;
        wl_buffer_destroy(window.Loader);
        window.Loader = nullptr;
    }
}

void WaylandShowPlatform::EnsureWindows() {
    EnsureToplevels();
    if (egl_ || released_) return;
    egl_.emplace(connection_.Display());
    for (TunnelWindow& window : tunnels_) {
        {
            // EGL commits the surface from here on, this thread alone, at the size last
            // configured (acknowledged with its first swap).
            const std::lock_guard<std::mutex> lock(input_->Lock());
            window.Toplevel->StopAnswering();
            window.Toplevel->TakeConfigure();
        }
        window.Surface =
            std::make_unique<WaylandEglSurface>(*egl_, window.Toplevel->Surface(), WidthOf(window), HeightOf(window));
    }
    EnsureBlackWindows();
    // The swaps never block in EGL: the frame callbacks pace them, and a wait stays short.
    for (TunnelWindow& window : tunnels_) {
        window.Surface->MakeCurrent();
        window.Surface->SetSwapInterval(0);
    }
    tunnels_.front().Surface->MakeCurrent();
    try {
        renderer_ = OpenRenderer(&WaylandEglContext::ProcAddress);
        if (tunnels_.size() > 1) spanning_ = std::make_unique<GlOffscreenFrame>(width_, height_, &WaylandEglContext::ProcAddress);
    } catch (const RendererUnavailable& error) {
        throw ShowStartError(MessageId::GlSetupFailed, {error.what(), "0"});
    }
    if (tunnels_.size() == 1) {
        // One output: the frame is its window, at the size the compositor gave it.
        width_ = tunnels_.front().Toplevel->Width() > 0 ? tunnels_.front().Toplevel->Width() : width_;
        height_ = tunnels_.front().Toplevel->Height() > 0 ? tunnels_.front().Toplevel->Height() : height_;
    }
}

WaylandShowPlatform::TunnelWindow WaylandShowPlatform::MakeTunnelWindow(WaylandOutput* output, const PixelRect& area) {
    TunnelWindow window;
    window.Output = output;
    window.Toplevel = MakeTunnelToplevel(output);
    window.Area = area;
    window.Surface =
        std::make_unique<WaylandEglSurface>(*egl_, window.Toplevel->Surface(), WidthOf(window), HeightOf(window));
    return window;
}

void WaylandShowPlatform::EnsureBlackWindows() {
    if (blacksMade_ || released_) return;
    blacksMade_ = true;
    for (WaylandOutput* output : blackOutputs_) blacks_.push_back(MakeBlackWindow(output));
    connection_.Flush();
}

std::unique_ptr<WaylandBlackWindow> WaylandShowPlatform::MakeBlackWindow(WaylandOutput* output) {
    const std::lock_guard<std::mutex> lock(input_->Lock());
    return std::make_unique<WaylandBlackWindow>(connection_, *input_, output, title_);
}

void WaylandShowPlatform::DropTunnelWindows(std::vector<TunnelWindow>& windows) {
    for (TunnelWindow& window : windows) window.Surface.reset();
    for (TunnelWindow& window : windows) {
        if (window.Loader) wl_buffer_destroy(window.Loader);
        window.Loader = nullptr;
    }
    const std::lock_guard<std::mutex> lock(input_->Lock());
    windows.clear();
}

void WaylandShowPlatform::ShowLoadingScreen(const LoaderScene& scene) {
    // Setting EGL up loads the GL driver, the slow part of the start: the loading screen goes
    // up before it, drawn by the core into shared memory, and the driver loads behind it. The
    // compositor shows the picture until the first GL frame replaces it.
    EnsureToplevels();
    if (StopRequested()) return;
    if (!PutLoaderBuffers(scene)) loaderScene_ = scene;  // for the GL context to draw
    // The black windows go up with it: either thread answers their configures, so they cover
    // their outputs while this one loads the driver.
    EnsureBlackWindows();
    EnsureWindows();
    DrawLoaderWithGl();
}

void WaylandShowPlatform::DrawLoaderWithGl() {
    if (loaderScene_ && renderer_ && !StopRequested()) {
        // No shared memory for the picture: it is drawn with GL, as the first frame.
        if (spanning_) spanning_->Bind();
        DrawLoaderScene(*renderer_, *loaderScene_, width_, height_);
        Present();
        renderer_->Finish();
        connection_.Dispatch(0);
    }
    loaderScene_.reset();
}

void WaylandShowPlatform::PumpMessages() {
    connection_.Dispatch(0);
    input_->Pump();
}

void WaylandShowPlatform::CreateGLWindow(const std::string& title) {
    title_ = title;
    EnsureWindows();
    for (TunnelWindow& window : tunnels_) window.Toplevel->SetTitle(title);
    for (const auto& window : blacks_) window->SetTitle(title);
    DrawLoaderWithGl();
    if (spanning_) spanning_->Bind();
}

void WaylandShowPlatform::ShowGLWindow() {
    // The windows are full screen and in front since the loading screen; the compositor gives
    // the keyboard to the newest.
    connection_.Dispatch(0);
}

bool WaylandShowPlatform::EnableVSync() {
    vsync_ = true;
    return true;
}

int WaylandShowPlatform::RefreshRateHz() {
    return tunnelOutputs_.front()->Monitor().RefreshHz;
}

bool WaylandShowPlatform::TakeTunnelConfigures() {
    const std::lock_guard<std::mutex> lock(input_->Lock());
    bool firstResized = false;
    for (std::size_t i = 0; i < tunnels_.size(); ++i) {
        const bool resized = tunnels_[i].Toplevel->TakeConfigure();
        firstResized = firstResized || (i == 0 && resized);
    }
    return firstResized;
}

void WaylandShowPlatform::QueueWindowEvents() {
    // The seat's input and the windows' closes, in their order.
    input_->TakeInto(pending_);
    if (connection_.TakeOutputsChanged()) FollowOutputs();
    // With one output the frame follows its window; a spanning frame keeps the plan's size and
    // each output's copy is scaled to its window. The configure is acknowledged with the
    // commit of the frame drawn at its size.
    if (TakeTunnelConfigures() && tunnels_.size() == 1) {
        TunnelWindow& window = tunnels_.front();
        if (window.Toplevel->Width() <= 0 || window.Toplevel->Height() <= 0) return;
        width_ = window.Toplevel->Width();
        height_ = window.Toplevel->Height();
        window.Surface->Resize(width_, height_);
        Event size{EventKind::Size};
        size.Width = width_;
        size.Height = height_;
        pending_.push_back(size);
    }
}

bool WaylandShowPlatform::PollEvent(Event& event) {
    if (pending_.empty()) {
        connection_.Dispatch(0);
        QueueWindowEvents();
    }
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

void WaylandShowPlatform::OnFrameDone(void* data, wl_callback* callback, std::uint32_t) {
    auto* self = static_cast<WaylandShowPlatform*>(data);
    wl_callback_destroy(callback);
    if (self->frameCallback_ == callback) self->frameCallback_ = nullptr;
}

void WaylandShowPlatform::WaitForFrameShown() {
    const std::int64_t deadline = NowMs() + FrameWaitMs;
    while (frameCallback_ && !StopRequested()) {
        const std::int64_t left = deadline - NowMs();
        if (left <= 0) break;
        connection_.Dispatch(static_cast<int>(left));
    }
}

void WaylandShowPlatform::Present() {
    if (connection_.Lost() || tunnels_.empty()) return;
    // The first tunnel window's frame callback says when the compositor has shown the frame.
    if (!frameCallback_) {
        static const wl_callback_listener listener = {&WaylandShowPlatform::OnFrameDone};
        frameCallback_ = wl_surface_frame(tunnels_.front().Toplevel->Surface());
        wl_callback_add_listener(frameCallback_, &listener, this);
        frameAskedMs_ = NowMs();
    }
    if (!spanning_) {
        tunnels_.front().Toplevel->AckTaken();
        tunnels_.front().Surface->Swap();
        DropLoaderBuffers();
        return;
    }
    for (TunnelWindow& window : tunnels_) {
        window.Surface->MakeCurrent();
        const PixelRect source = GlViewportOf(window.Area, height_);
        spanning_->CopyTo({source.X, source.Y, source.Width, source.Height}, WidthOf(window), HeightOf(window));
        window.Toplevel->AckTaken();
        window.Surface->Swap();
    }
    tunnels_.front().Surface->MakeCurrent();
    spanning_->Bind();
    DropLoaderBuffers();
}

void WaylandShowPlatform::SwapBuffers() {
    if (vsync_) WaitForFrameShown();
    Present();
}

void WaylandShowPlatform::WaitForEvents(int ms) {
    if (!pending_.empty()) return;
    // Input the watching thread read ends the wait too.
    connection_.Dispatch(ms, input_->ReadyFd());
}

bool WaylandShowPlatform::DisplayAsleep() {
    connection_.Dispatch(0);
    return frameCallback_ && NowMs() - frameAskedMs_ > UnshownFrameAsleepMs;
}

DisplayGamma* WaylandShowPlatform::Gamma() {
    if (!gammaAsked_) {
        gammaAsked_ = true;
        gamma_.emplace(connection_);
        if (!gamma_->Any()) {
            gamma_.reset();
            std::fprintf(stderr, "drellion: %s\n", MessageText(MessageId::WaylandNoGamma).c_str());
        }
    }
    return gamma_ ? &*gamma_ : nullptr;
}

void WaylandShowPlatform::ReleaseWindows() {
    if (released_) return;
    released_ = true;
    gamma_.reset();
    if (frameCallback_) {
        wl_callback_destroy(frameCallback_);
        frameCallback_ = nullptr;
    }
    if (!tunnels_.empty() && tunnels_.front().Surface && !connection_.Lost()) tunnels_.front().Surface->MakeCurrent();
    spanning_.reset();
    renderer_.reset();
    DropTunnelWindows(tunnels_);
    {
        const std::lock_guard<std::mutex> lock(input_->Lock());
        blacks_.clear();
    }
    egl_.reset();
    input_->Release();
    connection_.Roundtrip();
}

void WaylandShowPlatform::ReleaseGL() {
    const bool lost = connection_.Lost();
    ReleaseWindows();
    if (lost) throw ShowStartError(MessageId::WaylandLost, {connection_.Name()});
}

bool WaylandShowPlatform::AwaitEndRequest(int ms, std::deque<Event>& input) {
    return input_->Await(ms, input);
}

bool WaylandShowPlatform::StopRequested() {
    return StopSignalled() || connection_.Lost();
}

}  // namespace drellion
