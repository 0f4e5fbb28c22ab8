// The show's window on X11: its own full-screen window or a locker's, the loading screen,
// the event queue, swaps and the end of the show.
#include "platform/x11/x11_show.h"

#include <X11/XKBlib.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "display/loader_drawing.h"
#include "platform/x11/x11_display_power.h"
#include "platform/x11/x11_errors.h"
#include "platform/x11/x11_gamma_watchdog.h"
#include "platform/x11/x11_loader_image.h"
#include "platform/x11/x11_monitors.h"
#include "platform/linux/linux_signals.h"
#include "render/open_renderer.h"
#include "render/renderer_unavailable.h"

namespace drellion {

X11ShowPlatform::X11ShowPlatform(X11ShowTarget target) : target_(target) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        const char* name = std::getenv("DISPLAY");
        if (!name) throw ShowStartError(MessageId::NoDisplayVariable);
        throw ShowStartError(MessageId::NoDisplay, {name});
    }
    InstallQuietXErrorHandler();
    XSetIOErrorExitHandler(display_, &X11ShowPlatform::OnConnectionLost, this);
    screen_ = DefaultScreen(display_);
    root_ = RootWindow(display_, screen_);
    gamma_.emplace(display_, root_);
    if (!target_.OwnWindow) {
        window_ = target_.Window != 0 ? target_.Window : root_;
        XWindowAttributes attributes;
        XSync(display_, False);
        if (XGetWindowAttributes(display_, window_, &attributes) && !TakeWindowGone(window_)) {
            input_.Width = attributes.width;
            input_.Height = attributes.height;
        } else if (StopSignalled()) {
            // A settings app switching hacks stops us and drops the window at once: a normal end.
            hostGone_ = true;
        } else {
            XCloseDisplay(display_);
            throw ShowStartError(MessageId::NoSuchWindow, {std::to_string(window_)});
        }
    } else {
        // The GL window over the primary monitor and black windows over the others, or the GL
        // window over the whole screen when every monitor shows a tunnel: a black monitor then
        // costs nothing per frame, where a window over it would be cleared and copied each time.
        const PixelRect screen{0, 0, DisplayWidth(display_, screen_), DisplayHeight(display_, screen_)};
        monitorWatch_.emplace(display_, root_);  // before the monitors are listed: no change is missed
        windows_ = PlanShowWindows(X11Monitors(display_, root_), target_.Monitors, screen);
        input_.Width = windows_.Gl.Width;
        input_.Height = windows_.Gl.Height;
    }
    // The show's own connection is the show thread's alone (reading it from another thread too
    // hangs both when the server cuts it): the quick end sees the input and the host window on a
    // second one. It is opened here, before the driver's load, so that input made meanwhile ends
    // the show too.
    const unsigned long host = target_.OwnWindow || window_ == root_ ? 0 : window_;
    if (target_.OwnWindow || host != 0) {
        endWatch_ = std::make_unique<X11EndWatch>(DisplayString(display_), target_.OwnWindow, host);
    }
    gl_.emplace(display_, screen_);
    Bool supported = False;
    XkbSetDetectableAutoRepeat(display_, True, &supported);  // a held key repeats presses only
}

X11ShowPlatform::~X11ShowPlatform() {
    ReleaseResources();
    gl_.reset();
    // A lost connection is left alone: closing it would talk to a server that is not there.
    if (display_ && !lost_) XCloseDisplay(display_);
}

void X11ShowPlatform::OnConnectionLost(Display*, void* show) {
    // Returning lets Xlib go on with a dead connection instead of ending the process: the
    // show then ends by its normal teardown, and the watchdog gives the ramps back.
    auto* self = static_cast<X11ShowPlatform*>(show);
    self->lost_ = true;
    self->gamma_->Disconnect();
}

DisplayMetrics X11ShowPlatform::MeasureDisplay() {
    return {input_.Width, input_.Height, DefaultDepth(display_, screen_)};
}

std::vector<MonitorInfo> X11ShowPlatform::ListMonitors() {
    // A locker's window (XScreenSaver gives each monitor its own) is one monitor.
    if (!target_.OwnWindow) return {};
    return windows_.InGlWindow;
}

void X11ShowPlatform::EnsureWindowAndContext() {
    if (gl_->Exists()) return;
    // Asking for GLX loads the driver: not before the show can be ended at once meanwhile.
    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(display_, &errorBase, &eventBase)) throw ShowStartError(MessageId::NoGlx);
    if (StopRequested()) return;
    GLXFBConfig config = nullptr;
    if (target_.OwnWindow) {
        // The window of the loading screen keeps the show where a configuration of its visual
        // will do: the GL frames then replace the picture in place.
        if (window_) config = gl_->ChooseOwnConfigOfVisual(XVisualIDFromVisual(DefaultVisual(display_, screen_)));
        if (!config) {
            config = gl_->ChooseOwnConfig();
            if (StopRequested()) return;  // the driver's load was slow: no window after a stop
            XVisualInfo* visual = glXGetVisualFromFBConfig(display_, config);
            if (!visual) throw ShowStartError(MessageId::GlxConfigHasNoVisual);
            loaderWindow_ = window_;  // goes once the GL window shows the loading screen
            window_ = CreateOwnWindow(visual->visual, visual->depth,
                                      XCreateColormap(display_, root_, visual->visual, AllocNone));
            XFree(visual);
            TakeTheScreen();
        }
        if (StopRequested()) return;
    } else {
        config = gl_->ChooseConfigForWindow(window_);
        if (!config) hostGone_ = true;
        if (StopRequested()) return;
        // Another client owns the window's input: only its size and life matter here.
        XSelectInput(display_, window_, StructureNotifyMask | ExposureMask);
    }
    input_.Window = window_;
    try {
        gl_->MakeCurrent(config, window_);
    } catch (const ShowStartError&) {
        if (!HostWindowGone()) throw;  // a window gone meanwhile is the end of the show, no failure
        return;
    }
    try {
        renderer_ = OpenRenderer(&X11GlContext::ProcAddress);
    } catch (const RendererUnavailable& error) {
        throw ShowStartError(MessageId::GlSetupFailed, {error.what(), "0"});
    }
    TakeOverLoadingScreen();
}

void X11ShowPlatform::TakeOverLoadingScreen() {
    // Where the picture is already in the GL window, the first tunnel frame replaces it. A new
    // window (its background None: nothing is cleared when it maps) gets the loading screen
    // drawn with GL before the one under it goes. A locker's window is asked for just before
    // the drawing: drawing into one that is gone upsets Mesa's software renderer.
    const bool drawWithGl = loaderImage_ == LoaderImageWay::NotPut || loaderWindow_ != 0;
    if (loaderScene_ && drawWithGl && !StopRequested() && !HostWindowGone()) {
        DrawLoaderScene(*renderer_, *loaderScene_, input_.Width, input_.Height);
        glXSwapBuffers(display_, window_);
        renderer_->Finish();
    }
    loaderScene_ = nullptr;
    if (loaderWindow_) {
        XDestroyWindow(display_, loaderWindow_);
        loaderWindow_ = 0;
    }
}

::Window X11ShowPlatform::CreateOwnWindow(Visual* visual, int depth, Colormap colormap) {
    // No background: the server clears nothing when the window maps, so what was on screen
    // stays until the loading screen or the first GL frame comes.
    XSetWindowAttributes attributes{};
    attributes.colormap = colormap;
    attributes.override_redirect = True;
    attributes.background_pixmap = None;
    attributes.border_pixel = 0;
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | PointerMotionMask | StructureNotifyMask |
                            ExposureMask;
    const unsigned long mask = (colormap ? CWColormap : 0) | CWOverrideRedirect | CWBackPixmap | CWBorderPixel |
                               CWEventMask;
    const ::Window window = XCreateWindow(display_, root_, windows_.Gl.X, windows_.Gl.Y,
                                          static_cast<unsigned>(input_.Width), static_cast<unsigned>(input_.Height), 0,
                                          depth, InputOutput, visual, mask, &attributes);
    ownsWindow_ = true;
    Atom deleteWindow = XInternAtom(display_, "WM_DELETE_WINDOW", False);
    input_.Protocols = XInternAtom(display_, "WM_PROTOCOLS", False);
    input_.DeleteWindow = deleteWindow;
    input_.Window = window;
    XSetWMProtocols(display_, window, &deleteWindow, 1);
    return window;
}

void X11ShowPlatform::TakeTheScreen() {
    // An invisible cursor for the whole show.
    if (!blankCursor_) {
        static const char empty[8] = {};
        Pixmap pixmap = XCreateBitmapFromData(display_, window_, empty, 8, 8);
        XColor black{};
        blankCursor_ = XCreatePixmapCursor(display_, pixmap, pixmap, &black, &black, 0, 0);
        XFreePixmap(display_, pixmap);
        CoverBlackMonitors();
    }
    XDefineCursor(display_, window_, blankCursor_);
    XMapRaised(display_, window_);
    // Wait until the window is on screen before focusing and grabbing.
    for (int i = 0; i < 200; ++i) {
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, window_, &attributes);
        if (attributes.map_state == IsViewable) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    // Another client may hold a grab for a moment (a locker handing over): retry a while.
    for (int i = 0; i < 50; ++i) {
        const int keyboard = XGrabKeyboard(display_, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (keyboard == GrabSuccess && GrabPointer()) {
            grabbed_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XSync(display_, False);
}

bool X11ShowPlatform::GrabPointer() {
    // Confined to the window when it is the whole screen; with black monitors the pointer
    // roams over them too, and input there ends the show like anywhere else.
    const ::Window confineTo = blackWindows_.empty() ? window_ : None;
    return XGrabPointer(display_, window_, True, ButtonPressMask | PointerMotionMask, GrabModeAsync, GrabModeAsync,
                        confineTo, blankCursor_, CurrentTime) == GrabSuccess;
}

void X11ShowPlatform::CoverBlackMonitors() {
    for (const PixelRect& area : windows_.Black) blackWindows_.push_back(MakeBlackWindow(area));
}

::Window X11ShowPlatform::MakeBlackWindow(const PixelRect& area) {
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = BlackPixel(display_, screen_);
    attributes.border_pixel = 0;
    attributes.cursor = blankCursor_;
    // Input here goes into the show's queue like the GL window's (the grab reports it
    // here, since the windows are ours).
    attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | PointerMotionMask;
    const ::Window black = XCreateWindow(display_, root_, area.X, area.Y, static_cast<unsigned>(area.Width),
                                         static_cast<unsigned>(area.Height), 0, CopyFromParent, InputOutput,
                                         CopyFromParent,
                                         CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWCursor | CWEventMask,
                                         &attributes);
    XMapRaised(display_, black);
    return black;
}

void X11ShowPlatform::ShowLoadingScreen(const LoaderScene& scene) {
    // Loading the GL driver is the slow part of the start: the loading screen goes up before
    // it, drawn by the core into an image on the window (in the default visual, which the GL
    // context usually takes over), and the driver loads behind it. After a stop (a screen
    // locker deactivating right after starting us) the core ends the loading next, and nothing
    // more is set up or drawn first.
    if (StopRequested() || HostWindowGone()) return;
    if (target_.OwnWindow && !window_) {
        window_ = CreateOwnWindow(nullptr, CopyFromParent, 0);  // the root's visual and depth
        TakeTheScreen();
    }
    loaderImage_ = PutLoaderImage(display_, window_, scene, input_.Width, input_.Height);
    // The GL context comes while the scene is at hand, for a GL window that must draw it again.
    struct ForgetScene {
        const LoaderScene*& Scene;
        ~ForgetScene() { Scene = nullptr; }
    } forget{loaderScene_};
    loaderScene_ = &scene;
    if (!StopRequested()) EnsureWindowAndContext();
}

void X11ShowPlatform::PumpMessages() {
    // Input during loading stays queued for the frame loop. A locker's window that went away
    // meanwhile (a settings app closed or killed) ends the loading as a stop does, instead of
    // the pictures left being uploaded for nobody.
    if (lost_) return;
    XFlush(display_);
    HostWindowGone();
}

void X11ShowPlatform::CreateGLWindow(const std::string& title) {
    EnsureWindowAndContext();
    if (ownsWindow_) XStoreName(display_, window_, title.c_str());
}

void X11ShowPlatform::ShowGLWindow() {
    if (ownsWindow_) {
        XRaiseWindow(display_, window_);
        for (const ::Window black : blackWindows_) XRaiseWindow(display_, black);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    }
    XSync(display_, False);
}

bool X11ShowPlatform::EnableVSync() {
    return gl_->EnableVSync(window_);
}

int X11ShowPlatform::RefreshRateHz() {
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(display_, &eventBase, &errorBase)) return 60;
    XRRScreenConfiguration* configuration = XRRGetScreenInfo(display_, root_);
    if (!configuration) return 60;
    const short rate = XRRConfigCurrentRate(configuration);
    XRRFreeScreenConfigInfo(configuration);
    return rate > 0 ? rate : 60;
}

bool X11ShowPlatform::PollEvent(Event& event) {
    if (lost_) return false;
    while (pending_.empty() && XPending(display_) > 0) {
        XEvent xevent;
        XNextEvent(display_, &xevent);
        if (monitorWatch_ && monitorWatch_->Notes(xevent)) {
            monitorsChanged_ = true;
            continue;
        }
        TranslateXEvent(xevent, input_, pending_);
    }
    if (monitorsChanged_) FollowMonitors();
    if (pending_.empty() && HostWindowGone()) pending_.push_back({EventKind::Close});
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

bool X11ShowPlatform::HostWindowGone() {
    if (target_.OwnWindow || window_ == root_ || lost_) return false;
    hostGone_ = hostGone_ || TakeWindowGone(window_) || ForeignWindowGone();
    return hostGone_;
}

bool X11ShowPlatform::ForeignWindowGone() {
    // Asked of the server once a frame, just before drawing: neither the DestroyNotify nor the
    // errors that follow a destroyed window are sure to arrive in time, and Mesa's software
    // renderer reads garbage sizes (huge clears, crashes) when it draws into a window that is
    // gone. A round trip here leaves only a window of microseconds.
    XWindowAttributes attributes;
    return XGetWindowAttributes(display_, window_, &attributes) == 0;
}

void X11ShowPlatform::SwapBuffers() {
    if (!lost_) glXSwapBuffers(display_, window_);
}

void X11ShowPlatform::WaitForEvents(int ms) {
    if (lost_ || XPending(display_) > 0) return;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    poll(&connection, 1, ms);
}

bool X11ShowPlatform::DisplayAsleep() {
    if (lost_) return false;
    std::optional<DpmsReading> reading = ReadDpms(display_);  // asked even for a bench, for its cost
    if (target_.DpmsReadsOff) reading = DpmsOff();
    return DpmsAsleep(reading);
}

std::unique_ptr<GammaWatchdog> X11ShowPlatform::StartGammaWatchdog() {
    return StartX11GammaWatchdog(DisplayString(display_));
}

void X11ShowPlatform::ReleaseGL() {
    ReleaseResources();
    if (lost_) throw ShowStartError(MessageId::DisplayLost, {DisplayString(display_)});
}

void X11ShowPlatform::ReleaseResources() {
    if (released_ || !display_) return;
    released_ = true;
    if (lost_) {
        // Nothing may reach the server now, the back end's clean-up neither: the process ends.
        (void)renderer_.release();
        if (gl_) gl_->Abandon();
        return;
    }
    renderer_.reset();
    if (gl_) gl_->Release();
    if (grabbed_) {
        XUngrabPointer(display_, CurrentTime);
        XUngrabKeyboard(display_, CurrentTime);
        grabbed_ = false;
    }
    if (ownsWindow_ && window_) {
        XUndefineCursor(display_, window_);
        XDestroyWindow(display_, window_);
        window_ = 0;
    }
    if (loaderWindow_) {
        XDestroyWindow(display_, loaderWindow_);
        loaderWindow_ = 0;
    }
    for (const ::Window black : blackWindows_) XDestroyWindow(display_, black);
    blackWindows_.clear();
    if (blankCursor_) {
        XFreeCursor(display_, blankCursor_);
        blankCursor_ = 0;
    }
    XSync(display_, False);
}

void X11ShowPlatform::NotifyHostShowEnded(std::int64_t hostWindow) {
    if (hostWindow == 0 || lost_) return;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = static_cast<::Window>(hostWindow);
    message.xclient.message_type = XInternAtom(display_, "DRELLION_SHOW_ENDED", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 984;
    XSendEvent(display_, static_cast<::Window>(hostWindow), False, NoEventMask, &message);
    XSync(display_, False);
    TakeWindowGone(static_cast<unsigned long>(hostWindow));  // a host that is gone makes this a no-op
}

bool X11ShowPlatform::AwaitEndRequest(int ms, std::deque<Event>& input) {
    if (!endWatch_) return AwaitStopSignal(ms);
    if (!watchNamed_.exchange(true)) NameWatchThread();
    return endWatch_->Await(ms, input);
}

bool X11ShowPlatform::StopRequested() {
    return StopSignalled() || lost_ || hostGone_;
}

}  // namespace drellion
