// The show's window, GLX context, input translation, vertical sync and gamma on X11.
#include "platform/x11/x11_show_platform.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "display/gl_api.h"
#include "platform/x11/x11_errors.h"
#include "platform/x11/x11_gamma.h"
#include "platform/x11/x11_keymap.h"
#include "platform/x11/x11_signals.h"

namespace drellion {
namespace {

using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned int);

// True when the space-separated extension list names `name` exactly.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    // Padding both sides with spaces makes whole names match, the first and last in the list too:
    // "GLX_EXT_swap_control" is not found inside "GLX_EXT_swap_control_tear".
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

}  // namespace

// Once the connection is open, every throw in here closes it by hand first, because the destructor
// does not run for an object whose constructor threw.
X11ShowPlatform::X11ShowPlatform(X11ShowTarget target) : target_(target) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) {
        const char* name = std::getenv("DISPLAY");
        throw ShowStartError(std::string("cannot open the X display") + (name ? std::string(" \"") + name + "\"" : " (DISPLAY is not set)"));
    }
    // Goes in before any window is queried: Xlib's default handler ends the process on an error
    // such as BadWindow, which a stale window id would raise below.
    InstallQuietXErrorHandler();
    screen_ = DefaultScreen(display_);
    root_ = RootWindow(display_, screen_);
    int errorBase = 0, eventBase = 0;
    if (!glXQueryExtension(display_, &errorBase, &eventBase)) {
        XCloseDisplay(display_);
        throw ShowStartError("the X display has no GLX extension");
    }
    if (!target_.OwnWindow) {
        // ownsWindow_ stays false on this path, so ReleaseGL never destroys a window that belongs
        // to someone else.
        window_ = target_.Window != 0 ? target_.Window : root_;
        XWindowAttributes attributes;
        XSync(display_, False);
        if (!XGetWindowAttributes(display_, window_, &attributes) || TakeWindowGone(window_)) {
            XCloseDisplay(display_);
            throw ShowStartError("window " + std::to_string(window_) + " does not exist");
        }
        // The window's size rather than the display's, since a locker may give a small one.
        // Translate keeps both values current from ConfigureNotify.
        width_ = attributes.width;
        height_ = attributes.height;
    } else {
        width_ = DisplayWidth(display_, screen_);
        height_ = DisplayHeight(display_, screen_);
    }
    Bool supported = False;
    // Without this the server reports each repeat as a release and a press, and Translate would
    // queue a KeyUp in the middle of a held key.
    XkbSetDetectableAutoRepeat(display_, True, &supported);  // a held key repeats presses only
}

// The context, window and cursor can only be released over an open connection, so the display
// closes last. If ReleaseGL ran earlier, the call here does nothing.
X11ShowPlatform::~X11ShowPlatform() {
    ReleaseGL();
    if (display_) XCloseDisplay(display_);
}

DisplayMetrics X11ShowPlatform::MeasureDisplay() {
    // Usable before any window exists, because the constructor has already set the size. The depth
    // is that of the screen's default visual, which may differ from the GL window's.
    return {width_, height_, DefaultDepth(display_, screen_)};
}

// Tries the depth and stencil pairs from best to least and takes the first that yields a
// configuration. GLX treats these sizes as minimums, so {1, 0} accepts any depth buffer at all. On
// a server with 24-bit depth but no stencil, the first two pairs fail and {24, 0} matches.
GLXFBConfig X11ShowPlatform::ChooseOwnConfig() {
    // The closest to a double-buffered RGBA format with depth and an 8-bit stencil.
    const int depths[][2] = {{24, 8}, {16, 8}, {24, 0}, {16, 0}, {1, 0}};
    for (const auto& [depth, stencil] : depths) {
        const int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE,
                                  GLX_RGBA_BIT, GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR, GLX_DOUBLEBUFFER, True,
                                  GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, depth,
                                  GLX_STENCIL_SIZE, stencil, None};
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(display_, screen_, attributes, &count);
        if (configs && count > 0) {
            // GLX sorts the list with the best match first. XFree releases only the array; the
            // configuration handle stays valid.
            GLXFBConfig chosen = configs[0];
            XFree(configs);
            return chosen;
        }
        if (configs) XFree(configs);
    }
    throw ShowStartError("the X display offers no double-buffered RGBA GLX visual with a depth buffer");
}

// A window's visual is fixed when it is created, so here the configuration has to follow the
// window; a context of another visual could not be made current on it.
GLXFBConfig X11ShowPlatform::ChooseConfigForWindow(::Window window) {
    XWindowAttributes attributes;
    XGetWindowAttributes(display_, window, &attributes);
    const VisualID wanted = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display_, screen_, &count);
    GLXFBConfig best = nullptr;
    int bestScore = -1;
    for (int i = 0; i < count; ++i) {
        int visual = 0, doubled = 0, renderType = 0, depth = 0;
        glXGetFBConfigAttrib(display_, configs[i], GLX_VISUAL_ID, &visual);
        glXGetFBConfigAttrib(display_, configs[i], GLX_DOUBLEBUFFER, &doubled);
        glXGetFBConfigAttrib(display_, configs[i], GLX_RENDER_TYPE, &renderType);
        glXGetFBConfigAttrib(display_, configs[i], GLX_DEPTH_SIZE, &depth);
        if (static_cast<VisualID>(visual) != wanted || !(renderType & GLX_RGBA_BIT)) continue;
        // Double buffering outweighs depth: a double-buffered configuration without depth scores
        // 2, a single-buffered one with depth 1, one with both 3. Even a score of 0 beats the
        // initial -1, so any RGBA configuration of the right visual will do, and ties keep the
        // earlier one.
        const int score = (doubled ? 2 : 0) + (depth > 0 ? 1 : 0);
        if (score > bestScore) {
            best = configs[i];
            bestScore = score;
        }
    }
    if (configs) XFree(configs);
    if (!best) throw ShowStartError("window " + std::to_string(window) + " has no visual that OpenGL can draw into");
    return best;
}

// ShowLoadingScreen and CreateGLWindow both call this, so whichever comes first does the work.
// Afterwards the context is current on the calling thread, and GL calls have to stay on that
// thread.
void X11ShowPlatform::EnsureWindowAndContext() {
    if (context_) return;
    GLXFBConfig config = nullptr;
    if (target_.OwnWindow) {
        config = ChooseOwnConfig();
        XVisualInfo* visual = glXGetVisualFromFBConfig(display_, config);
        if (!visual) throw ShowStartError("the chosen GLX configuration has no X visual");
        XSetWindowAttributes attributes{};
        // The GL visual may differ from the root's, and a window cannot inherit a colormap of
        // another visual: creation would fail with BadMatch.
        attributes.colormap = XCreateColormap(display_, root_, visual->visual, AllocNone);
        // The window manager neither places, decorates nor focuses such a window, which is why
        // TakeTheScreen sets the focus itself.
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display_, screen_);
        // Set explicitly because the default copies the parent's border, which fails with BadMatch
        // when the depths differ.
        attributes.border_pixel = 0;
        attributes.event_mask = KeyPressMask | KeyReleaseMask | ButtonPressMask | PointerMotionMask |
                                StructureNotifyMask | ExposureMask;
        window_ = XCreateWindow(display_, root_, 0, 0, static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                                0, visual->depth, InputOutput, visual->visual,
                                CWColormap | CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask,
                                &attributes);
        XFree(visual);
        ownsWindow_ = true;
        deleteWindow_ = XInternAtom(display_, "WM_DELETE_WINDOW", False);
        XSetWMProtocols(display_, window_, &deleteWindow_, 1);
        TakeTheScreen();
    } else {
        config = ChooseConfigForWindow(window_);
        // Another client owns the window's input: only its size and life matter here.
        XSelectInput(display_, window_, StructureNotifyMask | ExposureMask);
    }
    context_ = glXCreateNewContext(display_, config, GLX_RGBA_TYPE, nullptr, True);
    // Nothing is undone here on failure: the window, the grabs and any context stay recorded in
    // the members, and ReleaseGL gives them back.
    if (!context_) throw ShowStartError("cannot create an OpenGL context on the X display");
    if (!glXMakeCurrent(display_, window_, context_)) throw ShowStartError("cannot make the OpenGL context current");
}

// The order matters: X refuses focus and grabs for a window that is not viewable, so the window is
// mapped and waited for first.
void X11ShowPlatform::TakeTheScreen() {
    // An invisible cursor for the whole show.
    static const char empty[8] = {};
    // The same blank bitmap serves as shape and mask. A mask without set bits draws no pixel, so
    // the colour given below never shows.
    Pixmap pixmap = XCreateBitmapFromData(display_, window_, empty, 8, 8);
    XColor black{};
    blankCursor_ = XCreatePixmapCursor(display_, pixmap, pixmap, &black, &black, 0, 0);
    XFreePixmap(display_, pixmap);
    XDefineCursor(display_, window_, blankCursor_);
    XMapRaised(display_, window_);
    // Wait until the window is on screen before focusing and grabbing.
    for (int i = 0; i < 200; ++i) {
        // This round trip also sends the buffered map request. The wait is bounded at 200 times 5
        // ms, about a second, after which the show carries on regardless.
        XWindowAttributes attributes;
        XGetWindowAttributes(display_, window_, &attributes);
        if (attributes.map_state == IsViewable) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    // Another client may hold a grab for a moment (a locker handing over): retry a while.
    for (int i = 0; i < 50; ++i) {
        // Both grabs are asked for again on each try, which is harmless for one already held by
        // this client. After 50 tries 20 ms apart, about a second, the show goes on with grabbed_
        // false.
        const int keyboard = XGrabKeyboard(display_, window_, True, GrabModeAsync, GrabModeAsync, CurrentTime);
        const int pointer = XGrabPointer(display_, window_, True, ButtonPressMask | PointerMotionMask, GrabModeAsync,
                                         GrabModeAsync, window_, blankCursor_, CurrentTime);
        if (keyboard == GrabSuccess && pointer == GrabSuccess) {
            grabbed_ = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XSync(display_, False);
}

namespace {

// Uploads a picture as a plain texture (no mip levels) and returns its name.
GLuint LoaderTexture(int width, int height, GLenum format, const std::uint8_t* pixels, GLint filter) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // The default minifying filter expects mip levels; with only level 0 uploaded, the texture
    // would be incomplete and not be applied.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Rows are tightly packed. An RGB picture 3 pixels wide has 9-byte rows, but the default
    // alignment of 4 would step 12 bytes per row, skewing the picture and reading past its end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RGB ? GL_RGB : GL_RGBA, width, height, 0, format, GL_UNSIGNED_BYTE,
                 pixels);
    return name;
}

// Draws the bound texture over the rectangle (left, top, width, height) of a top-down
// pixel space; picture rows run top down.
void TexturedRect(int left, int top, int width, int height) {
    // The first uploaded row sits at texture coordinate 0, so pairing 0 with `top` keeps the
    // picture upright only under a projection whose y runs down, as ShowLoadingScreen sets up.
    glBegin(GL_QUADS);
    glTexCoord2f(0, 0);
    glVertex2i(left, top);
    glTexCoord2f(1, 0);
    glVertex2i(left + width, top);
    glTexCoord2f(1, 1);
    glVertex2i(left + width, top + height);
    glTexCoord2f(0, 1);
    glVertex2i(left, top + height);
    glEnd();
}

}  // namespace

void X11ShowPlatform::ShowLoadingScreen(const LoaderScene& scene) {
    EnsureWindowAndContext();
    glViewport(0, 0, width_, height_);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // Passing the height as bottom and 0 as top flips the axis: on 1920 by 1080, (0, 0) is the
    // upper left corner and (1920, 1080) the lower right.
    glOrtho(0, width_, height_, 0, -1, 1);  // pixel space, y down
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Drawing order alone decides what is on top: the background first, then the corners.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_TEXTURE_2D);
    // Texture colours are multiplied by the current colour by default, so white leaves them
    // unchanged.
    glColor4f(1, 1, 1, 1);
    // One drawing state for all pictures (the opaque background passes the alpha test too),
    // so the renderer prepares it once.
    glEnable(GL_ALPHA_TEST);
    // Fragments with alpha of 0.5 or less are dropped whole, so the corners need no blending. An
    // RGB texture reads as alpha 1.
    glAlphaFunc(GL_GREATER, 0.5f);
    // The loader picture stretched over the display, its proportions not kept.
    const GLuint background = LoaderTexture(scene.Background.Width, scene.Background.Height, GL_RGB,
                                            scene.Background.Pixels.data(), GL_LINEAR);
    glAlphaFunc(GL_GREATER, 0.5f);
    TexturedRect(0, 0, width_, height_);
    // Deleting right after drawing is allowed: GL carries out commands already issued as if the
    // texture still existed.
    glDeleteTextures(1, &background);
    // The corners pixel for pixel, their key colour left out.
    for (const LoaderCorner& corner : scene.Corners) {
        const std::vector<std::uint8_t> rgba = KeyedRgba(corner.Picture);
        // At one texel per pixel, nearest sampling keeps each pixel's own colour and alpha, with
        // no bleeding from left-out neighbours.
        const GLuint texture = LoaderTexture(corner.Picture.Width, corner.Picture.Height, GL_RGBA, rgba.data(), GL_NEAREST);
        TexturedRect(corner.Left, corner.Top, corner.Picture.Width, corner.Picture.Height);
        glDeleteTextures(1, &texture);
    }
    // Only these two switches are put back. The viewport, matrices and disabled depth test stay as
    // set above.
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_TEXTURE_2D);
    glXSwapBuffers(display_, window_);
    // Waits until GL has carried out the drawing, so it is not left queued while loading keeps the
    // thread busy.
    glFinish();
}

void X11ShowPlatform::PumpMessages() {
    // Input during loading stays queued for the frame loop; nothing else needs handling.
    XFlush(display_);
}

void X11ShowPlatform::CreateGLWindow(const std::string& title) {
    EnsureWindowAndContext();
    if (ownsWindow_) XStoreName(display_, window_, title.c_str());
}

// A non-null result does not prove that the function is supported: GLX may return a stub for an
// unknown name. Callers need the version or extension list as well.
void* X11ShowPlatform::GetGLProcAddress(const char* name) {
    return reinterpret_cast<void*>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
}

// The window has been mapped since TakeTheScreen; this puts it back on top and refocuses it in
// case something else came forward during loading.
void X11ShowPlatform::ShowGLWindow() {
    if (ownsWindow_) {
        XRaiseWindow(display_, window_);
        XSetInputFocus(display_, window_, RevertToParent, CurrentTime);
    }
    XSync(display_, False);
}

bool X11ShowPlatform::EnableVSync() {
    // Mesa exposes the entry points without listing the extensions; calling unlisted ones
    // crashes or raises X errors, so only listed extensions are used.
    const char* extensions = glXQueryExtensionsString(display_, screen_);
    // Tried first because it names the drawable. The MESA call below acts on the current context
    // instead, so EnsureWindowAndContext must have run before either.
    if (HasExtension(extensions, "GLX_EXT_swap_control")) {
        auto setInterval = reinterpret_cast<SwapIntervalExt>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalEXT")));
        if (setInterval) {
            unsigned int interval = 0;
            // If the query leaves the value alone, the initial 0 makes the interval be set anyway.
            glXQueryDrawable(display_, window_, GLX_SWAP_INTERVAL_EXT, &interval);
            if (interval != 1) setInterval(display_, window_, 1);
            XSync(display_, False);
            return true;
        }
    }
    if (HasExtension(extensions, "GLX_MESA_swap_control")) {
        auto setInterval = reinterpret_cast<SwapIntervalMesa>(
            glXGetProcAddress(reinterpret_cast<const GLubyte*>("glXSwapIntervalMESA")));
        if (setInterval && setInterval(1) == 0) return true;
    }
    return false;
}

// Falls back to 60 when RandR is missing, gives no configuration or reports a rate of 0, so the
// result is always positive.
int X11ShowPlatform::RefreshRateHz() {
    int eventBase = 0, errorBase = 0;
    if (!XRRQueryExtension(display_, &eventBase, &errorBase)) return 60;
    XRRScreenConfiguration* configuration = XRRGetScreenInfo(display_, root_);
    if (!configuration) return 60;
    const short rate = XRRConfigCurrentRate(configuration);
    XRRFreeScreenConfigInfo(configuration);
    return rate > 0 ? rate : 60;
}

// Turns one X event into zero, one or two entries in pending_. Keys follow the Windows message
// scheme: combinations with Alt, and F10 alone, count as system keys.
void X11ShowPlatform::Translate(XEvent& xevent) {
    switch (xevent.type) {
    case KeyPress: {
        char text[8] = {};
        KeySym ignored = 0;
        const int length = XLookupString(&xevent.xkey, text, sizeof text, &ignored, nullptr);
        // Index 0 is the key without Shift, so "a" and "A" give the same key code; the text from
        // XLookupString does follow the modifiers.
        const KeySym keysym = XLookupKeysym(&xevent.xkey, 0);
        const int vk = VirtualKeyFromKeysym(keysym);
        // `state` describes the modifiers just before this event, so the press of Alt itself does
        // not carry Mod1Mask and has to be recognised by its keysym.
        const bool alt = (xevent.xkey.state & Mod1Mask) != 0 || IsAltKeysym(keysym);
        if (IsAltKeysym(keysym)) {
            pending_.push_back({EventKind::SysKeyDown, VkMenu, true});
        } else if (alt) {
            pending_.push_back({EventKind::SysKeyDown, vk, true});
            // Alt+X queues SysKeyDown and then SysChar, while a key without text, such as Alt+F4,
            // queues only the first. The cast keeps Latin-1 bytes above 127 from turning negative.
            if (length == 1) pending_.push_back({EventKind::SysChar, static_cast<unsigned char>(text[0]), true});
        } else if (vk == VkF10) {
            pending_.push_back({EventKind::SysKeyDown, vk, false});
        } else {
            pending_.push_back({EventKind::KeyDown, vk, false});
        }
        break;
    }
    case KeyRelease:
        // Releases while Alt is down queue nothing. That includes the release of Alt, whose state
        // still shows it held.
        if ((xevent.xkey.state & Mod1Mask) == 0) {
            pending_.push_back({EventKind::KeyUp, VirtualKeyFromKeysym(XLookupKeysym(&xevent.xkey, 0)), false});
        }
        break;
    case ButtonPress:
        // X reports scrolling as presses of buttons 4 and up, so only 1 to 3 are real clicks here.
        pending_.push_back({xevent.xbutton.button <= 3 ? EventKind::ButtonDown : EventKind::Wheel});
        break;
    case MotionNotify:
        pending_.push_back({EventKind::MouseMove});
        break;
    case ConfigureNotify:
        // ConfigureNotify also comes for moves and restacking; without the size comparison those
        // would queue needless Size events.
        if (xevent.xconfigure.window == window_ &&
            (xevent.xconfigure.width != width_ || xevent.xconfigure.height != height_)) {
            width_ = xevent.xconfigure.width;
            height_ = xevent.xconfigure.height;
            Event size{EventKind::Size};
            size.Width = width_;
            size.Height = height_;
            pending_.push_back(size);
        }
        break;
    case DestroyNotify:
        if (xevent.xdestroywindow.window == window_) pending_.push_back({EventKind::Close});
        break;
    case ClientMessage:
        if (static_cast<Atom>(xevent.xclient.data.l[0]) == deleteWindow_) pending_.push_back({EventKind::Close});
        break;
    default:
        break;
    }
}

// Reads X events only until one yields an entry, since many translate to nothing. A second entry
// from the same event waits in pending_ for the next call.
bool X11ShowPlatform::PollEvent(Event& event) {
    while (pending_.empty() && XPending(display_) > 0) {
        XEvent xevent;
        XNextEvent(display_, &xevent);
        Translate(xevent);
    }
    // Checked only when nothing else is queued; our own window and the root are exempt. A vanished
    // window yields Close again on every later call, so a caller must stop at Close rather than
    // poll until false.
    if (pending_.empty() && !ownsWindow_ && window_ != root_ && (TakeWindowGone(window_) || ForeignWindowGone())) {
        pending_.push_back({EventKind::Close});
    }
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

bool X11ShowPlatform::ForeignWindowGone() {
    // Asked of the server once a frame, just before drawing: neither the DestroyNotify nor the
    // errors that follow a destroyed window are sure to arrive in time, and Mesa's software
    // renderer reads garbage sizes (huge clears, crashes) when it draws into a window that is
    // gone. A round trip here leaves only a window of microseconds.
    XWindowAttributes attributes;
    // A zero status means the window is gone. The error that comes with it goes to the handler
    // installed in the constructor.
    return XGetWindowAttributes(display_, window_, &attributes) == 0;
}

void X11ShowPlatform::SwapBuffers() {
    glXSwapBuffers(display_, window_);
}

void X11ShowPlatform::WaitForEvents(int ms) {
    // Xlib may already have read events from the socket into its own queue, where poll would not
    // see them and would sleep the full time. XPending also sends buffered requests before the
    // wait.
    if (XPending(display_) > 0) return;
    pollfd connection{ConnectionNumber(display_), POLLIN, 0};
    // May return early on any traffic or a signal, so callers check again for events and stop
    // requests instead of relying on the time passed.
    poll(&connection, 1, ms);
}

std::optional<GammaRamps> X11ShowPlatform::ReadGamma() {
    return X11ReadGamma(display_, root_);
}

int X11ShowPlatform::GammaSize() {
    return X11GammaSize(display_, root_);
}

bool X11ShowPlatform::WriteGamma(const GammaRamps& ramps) {
    return X11WriteGamma(display_, root_, ramps);
}

// Runs once, and nothing can be drawn afterwards. The connection stays open, so the gamma calls
// and NotifyHostShowEnded still work until the destructor.
void X11ShowPlatform::ReleaseGL() {
    if (released_ || !display_) return;
    released_ = true;
    if (context_) {
        // A context that is still current would only be marked for deletion, so it is detached
        // first, and before its window goes.
        glXMakeCurrent(display_, None, nullptr);
        glXDestroyContext(display_, context_);
        context_ = nullptr;
    }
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
    if (blankCursor_) {
        XFreeCursor(display_, blankCursor_);
        blankCursor_ = 0;
    }
    XSync(display_, False);
}

void X11ShowPlatform::NotifyHostShowEnded(std::int64_t hostWindow) {
    if (hostWindow == 0) return;
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = static_cast<::Window>(hostWindow);
    message.xclient.message_type = XInternAtom(display_, "DRELLION_SHOW_ENDED", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = 984;
    // With an empty event mask the server delivers the message to the client that created the
    // window, whatever events that client selected.
    XSendEvent(display_, static_cast<::Window>(hostWindow), False, NoEventMask, &message);
    // Brings back any error from the send before the next line collects it, so that it is not left
    // to surface in a later check.
    XSync(display_, False);
    TakeWindowGone(static_cast<unsigned long>(hostWindow));  // a host that is gone makes this a no-op
}

bool X11ShowPlatform::StopRequested() {
    return StopSignalled();
}

}  // namespace drellion
