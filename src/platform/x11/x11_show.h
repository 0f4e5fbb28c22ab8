// The show on X11: a full-screen window of its own (override-redirect, input grabbed, cursor
// hidden), or a window given by a screen locker; the GL context in x11_gl_context.
#pragma once

#include <X11/Xlib.h>
#include <GL/glx.h>

#include <atomic>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "display/monitor_layout.h"

#include "platform/platform.h"
#include "platform/x11/x11_end_watch.h"
#include "platform/x11/x11_gamma.h"
#include "platform/x11/x11_gl_context.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_loader_image.h"
#include "platform/x11/x11_monitor_watch.h"
#include "render/renderer.h"

namespace drellion {

// Where the show draws.
struct X11ShowTarget {
    bool OwnWindow = true;     // a full-screen window of the saver's own
    unsigned long Window = 0;  // otherwise this window (the root window when 0)
    MonitorMode Monitors = MonitorMode::Primary;  // how a window of our own uses the monitors
    // Benchmarks only: DPMS reads "off" whatever the server says, so the show's sleeping loop
    // can be measured on a server without DPMS. The saver itself never sets it.
    bool DpmsReadsOff = false;
};

// ShowPlatform on Xlib and GLX.
class X11ShowPlatform final : public ShowPlatform {
public:
    // Connects to the display. Throws ShowStartError when there is none.
    explicit X11ShowPlatform(X11ShowTarget target);
    ~X11ShowPlatform() override;
    X11ShowPlatform(const X11ShowPlatform&) = delete;
    X11ShowPlatform& operator=(const X11ShowPlatform&) = delete;

    DisplayMetrics MeasureDisplay() override;
    std::vector<MonitorInfo> ListMonitors() override;
    void ShowLoadingScreen(const LoaderScene& scene) override;
    void PumpMessages() override;
    void CreateGLWindow(const std::string& title) override;
    void ShowGLWindow() override;
    Renderer& TheRenderer() override { return *renderer_; }
    bool EnableVSync() override;
    int RefreshRateHz() override;
    bool PollEvent(Event& event) override;
    void SwapBuffers() override;
    void WaitForEvents(int ms) override;
    // By DPMS; a server without it is awake.
    bool DisplayAsleep() override;
    DisplayGamma* Gamma() override { return &gamma_.value(); }
    std::unique_ptr<GammaWatchdog> StartGammaWatchdog() override;
    // Throws ShowStartError once the connection to the display was lost.
    void ReleaseGL() override;
    void NotifyHostShowEnded(std::int64_t hostWindow) override;
    bool StopRequested() override;
    // Signals end the show through the frame loop, which has time for the whole clean-up.
    void SetUrgentEnd(std::function<void()>) override {}
    // Xlib is thread-safe here (the program calls XInitThreads first): the quick end may give
    // the ramps back beside the show's thread.
    bool CanAwaitEndRequest() override { return true; }
    // A stop signal (SIGTERM, SIGINT, SIGHUP, SIGQUIT), the end of a window another client gave
    // the show, and in the show's own window the user's input, seen on a connection of its own.
    bool AwaitEndRequest(int ms, std::deque<Event>& input) override;

private:
    // Makes the window and the GL context once; later calls do nothing.
    void EnsureWindowAndContext();
    // A full-screen window of our own over the GL window's area, without a background, in
    // `visual` and `depth` (the root's when null and 0) and `colormap` (the root's when 0).
    ::Window CreateOwnWindow(Visual* visual, int depth, Colormap colormap);
    // Once the GL context is current: the loading screen drawn with GL where the window does
    // not show it yet, and the loading screen's own window away.
    void TakeOverLoadingScreen();
    // Maps our window and the black ones on top, focuses ours, grabs keyboard and pointer,
    // hides the cursor.
    void TakeTheScreen();
    // A black window without a cursor over each monitor without a tunnel.
    void CoverBlackMonitors();
    // A black window without a cursor over `area`, mapped on top.
    ::Window MakeBlackWindow(const PixelRect& area);
    // Monitors came, went or moved: the windows go where the monitor rule now puts them (in
    // x11_show_relayout.cpp), and the core hears of it.
    void FollowMonitors();
    // Grabs the pointer for the show's window: confined to it when it is the whole screen.
    bool GrabPointer();
    // True once the window another client gave us is known to be gone; asks the server
    // each time until then (false for our own window and the root).
    bool HostWindowGone();
    // True when the window another client gave us no longer exists.
    bool ForeignWindowGone();
    // Releases what the show holds on the server (nothing once the connection is lost).
    void ReleaseResources();
    // Xlib found the connection broken: from now on nothing goes through it.
    static void OnConnectionLost(Display* display, void* show);

    X11ShowTarget target_;
    Display* display_ = nullptr;
    int screen_ = 0;
    ::Window root_ = 0;
    ::Window window_ = 0;
    bool ownsWindow_ = false;
    ::Window loaderWindow_ = 0;  // the loading screen's, while a GL window of another visual replaces it
    LoaderImageWay loaderImage_ = LoaderImageWay::NotPut;  // how the loading screen reached window_
    // The scene ShowLoadingScreen was given, while it makes the GL context (which may draw it
    // again); not copied: a copy of its pictures cost more than the put.
    const LoaderScene* loaderScene_ = nullptr;
    ShowWindows windows_;  // where our own GL window and the black windows go
    std::vector<::Window> blackWindows_;
    std::optional<X11GlContext> gl_;
    std::unique_ptr<Renderer> renderer_;  // draws into gl_ while it is current
    X11InputWindow input_;  // the window, its size as last seen, and its delete atom
    Cursor blankCursor_ = 0;
    bool grabbed_ = false;
    bool released_ = false;
    std::deque<Event> pending_;
    std::optional<X11MonitorWatch> monitorWatch_;  // our own window's screen only
    bool monitorsChanged_ = false;  // RandR told of a change not yet followed
    std::optional<X11DisplayGamma> gamma_;
    std::atomic<bool> lost_{false};  // set by whichever thread meets the broken connection
    std::atomic<bool> hostGone_{false};  // the window another client gave us went away: the show ends
    std::unique_ptr<X11EndWatch> endWatch_;  // the quick end's connection, read by its thread
    std::atomic<bool> watchNamed_{false};     // the quick end's thread has taken its name
};

}  // namespace drellion
