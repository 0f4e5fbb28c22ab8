// The show's window-system side in a browser: a WebGL 2 context on the page's canvas drawn by
// the gl2 back end, the page's keys, clicks, wheel and moves as the core's events, the canvas
// following the page's size. The browser presents each frame after its animation callback.
#pragma once

#include <deque>
#include <memory>

#include "platform/platform.h"

namespace drellion {

// The CSS selector of the page's canvas.
inline constexpr const char* WebCanvasSelector = "#drellion-canvas";

// ShowPlatform over the page's canvas.
class WebShowPlatform final : public ShowPlatform {
public:
    // Makes the WebGL 2 context and its renderer. Throws ShowStartError when the browser
    // has no WebGL 2.
    WebShowPlatform();
    ~WebShowPlatform() override;
    WebShowPlatform(const WebShowPlatform&) = delete;
    WebShowPlatform& operator=(const WebShowPlatform&) = delete;

    DisplayMetrics MeasureDisplay() override;
    std::vector<MonitorInfo> ListMonitors() override { return {}; }
    void ShowLoadingScreen(const LoaderScene& scene) override;
    void PumpMessages() override {}
    void CreateGLWindow(const std::string&) override {}
    Renderer& TheRenderer() override { return *renderer_; }
    void ShowGLWindow() override;
    // The browser's animation callback runs at the display's refresh.
    bool EnableVSync() override { return true; }
    int RefreshRateHz() override { return 60; }
    bool PollEvent(Event& event) override;
    void SwapBuffers() override;
    void WaitForEvents(int) override {}
    // A hidden page gets no animation callbacks at all.
    bool DisplayAsleep() override { return false; }
    DisplayGamma* Gamma() override { return nullptr; }
    std::unique_ptr<GammaWatchdog> StartGammaWatchdog() override { return nullptr; }
    void ReleaseGL() override;
    void NotifyHostShowEnded(std::int64_t) override {}
    bool StopRequested() override { return false; }
    void SetUrgentEnd(std::function<void()>) override {}

    // Queues an event for the frame loop (the page's input callbacks).
    void Post(const Event& event) { events_.push_back(event); }
    // Sets the canvas to the page's size in device pixels; true when that changed it.
    bool FitCanvas();
    // Frames shown so far.
    long FramesShown() const { return framesShown_; }

private:
    std::intptr_t context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
    std::unique_ptr<Renderer> renderer_;
    std::deque<Event> events_;
    int width_ = 0;
    int height_ = 0;
    long framesShown_ = 0;
};

}  // namespace drellion
