// The show on Windows: the loading form TLaunch_Form, the GL window of class
// "OpenGL_Window" with WGL, a black window on every monitor without a tunnel, input from all
// of them as core events, gamma per monitor.
#pragma once

#include <windows.h>

#include <deque>
#include <optional>
#include <vector>

#include "display/monitor_layout.h"

#include "platform/platform.h"
#include "platform/win32/win32_gamma.h"
#include "platform/win32/win32_gl_context.h"
#include "render/renderer.h"

namespace drellion {

// Puts `window` in front with the input focus.
void BringToFront(HWND window);

// ShowPlatform on Win32 and WGL.
class Win32ShowPlatform final : public ShowPlatform {
public:
    // Places the show's windows on the desktop's monitors as `monitors` says.
    explicit Win32ShowPlatform(MonitorMode monitors);
    ~Win32ShowPlatform() override;
    Win32ShowPlatform(const Win32ShowPlatform&) = delete;
    Win32ShowPlatform& operator=(const Win32ShowPlatform&) = delete;

    DisplayMetrics MeasureDisplay() override;
    // Empty when the GL window covers the primary monitor alone (the others have black
    // windows); every monitor when it covers the whole desktop.
    std::vector<MonitorInfo> ListMonitors() override { return windows_.InGlWindow; }
    void ShowLoadingScreen(const LoaderScene& scene) override;
    void PumpMessages() override;
    void CreateGLWindow(const std::string& title) override;
    Renderer& TheRenderer() override { return *renderer_; }
    void ShowGLWindow() override;
    bool EnableVSync() override;
    int RefreshRateHz() override;
    bool PollEvent(Event& event) override;
    void SwapBuffers() override;
    void WaitForEvents(int ms) override;
    // By the console display's power notifications to the GL window.
    bool DisplayAsleep() override { return displayOff_; }
    DisplayGamma* Gamma() override { return &gamma_; }
    std::unique_ptr<GammaWatchdog> StartGammaWatchdog() override;
    void ReleaseGL() override;
    void NotifyHostShowEnded(std::int64_t hostWindow) override;
    bool StopRequested() override;
    void SetUrgentEnd(std::function<void()> urgentEnd) override { urgentEnd_ = std::move(urgentEnd); }

private:
    // SetForeground_Timer: keeps the loading form in front while the show loads, and until the
    // GL window has taken over from it.
    static constexpr UINT_PTR SetForegroundTimer = 1;

    // Window procedure of the loading form: painting, the foreground timer, queued input.
    static LRESULT CALLBACK LaunchFormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Window procedure of "OpenGL_Window": input and size as core events.
    static LRESULT CALLBACK GLWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Window procedure of the black windows: input, like the GL window's.
    static LRESULT CALLBACK BlackWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // Puts a black, topmost, cursor-less window that never takes the focus over each monitor
    // without a tunnel.
    void CoverBlackMonitors();
    // A black window over `area` as CoverBlackMonitors makes them; null when none can be made.
    HWND MakeBlackWindow(const PixelRect& area);
    // After the GL window's first swap: the loading form goes (once a compositor shows the
    // frame) and the GL window comes in front with the input (in win32_show_handover.cpp).
    void FinishHandOver();
    // WM_DISPLAYCHANGE: the windows go where the monitor rule now puts them (in
    // win32_show_relayout.cpp), and the core hears of it.
    void FollowMonitors();
    // What every window of the show does with a message; true when it was handled with `result`.
    bool HandleCommon(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // Takes every waiting message of the thread; stops early once an event is queued when
    // `untilEvent` is set.
    void DrainMessages(bool untilEvent);
    // The end of the Windows session: the display's own ramp goes back at once.
    void OnEndSession();
    // Notes the console display's new power state from a WM_POWERBROADCAST.
    void OnPowerBroadcast(WPARAM event, LPARAM data);

    HINSTANCE instance_ = nullptr;
    DisplayMetrics display_;  // the GL window's size
    MonitorMode mode_;        // how the show uses the monitors
    ShowWindows windows_;     // where the GL window and the black windows go
    HWND launchForm_ = nullptr;
    bool handingOver_ = false;  // the GL window is up under the loading form, before its first swap
    HBITMAP loaderBitmap_ = nullptr;
    bool launchClassRegistered_ = false;
    bool glClassRegistered_ = false;
    bool blackClassRegistered_ = false;
    std::vector<HWND> blackWindows_;
    bool cursorHidden_ = false;
    WglContext gl_;
    std::unique_ptr<Renderer> renderer_;  // draws into gl_ while it is current
    HDC screenDc_ = nullptr;
    std::deque<Event> pending_;
    bool stopRequested_ = false;
    bool releasing_ = false;
    std::function<void()> urgentEnd_;
    Win32DisplayGamma gamma_;
    HPOWERNOTIFY displayPowerNotify_ = nullptr;  // the console display's state, told to the GL window
    bool displayOff_ = false;
};

}  // namespace drellion
