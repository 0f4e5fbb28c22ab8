// EGL on the Wayland display.
#include "platform/wayland/wayland_egl_context.h"

#include <EGL/eglext.h>
#include <wayland-egl.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/platform.h"

namespace drellion {
namespace {

// An opaque configuration: the compositor blends by the buffer's alpha, and the core's
// drawing leaves alpha as it likes. The first listed with no alpha bits, else the first.
EGLConfig ChooseOpaque(EGLDisplay display, const EGLint* attributes) {
    // The attributes don't limit alpha, so configurations with and without alpha bits can both
    // come back. With alpha sizes 8, 0, 8 the second is taken; with 8, 8 the first.
    EGLint count = 0;
    // A null array makes EGL only count the matches. Zero matches return null, which sends TryApi
    // to its next depth pair and keeps front() below from reading an empty vector.
    if (!eglChooseConfig(display, attributes, nullptr, 0, &count) || count <= 0) return nullptr;
    std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
    // The count is written again here, so the loop stops at what was really stored.
    eglChooseConfig(display, attributes, configs.data(), count, &count);
    for (EGLint i = 0; i < count; ++i) {
        EGLint alpha = 0;
        eglGetConfigAttrib(display, configs[static_cast<std::size_t>(i)], EGL_ALPHA_SIZE, &alpha);
        if (alpha == 0) return configs[static_cast<std::size_t>(i)];
    }
    return configs.front();
}

}  // namespace

// Tries one API after the other on a single initialised display. A constructor that throws gets no
// destructor call, so whatever was started has to be undone here before each throw.
WaylandEglContext::WaylandEglContext(wl_display* display) {
    display_ = eglGetPlatformDisplay(EGL_PLATFORM_WAYLAND_KHR, display, nullptr);
    EGLint major = 0, minor = 0;
    if (display_ == EGL_NO_DISPLAY || !eglInitialize(display_, &major, &minor)) {
        display_ = EGL_NO_DISPLAY;
        throw ShowStartError(MessageId::EglNotStarted);
    }
    // Desktop OpenGL where the driver offers it, else OpenGL ES 3.0 (many ARM boards);
    // DRELLION_PREFER_GLES=1 turns the order round.
    const char* preferEs = std::getenv("DRELLION_PREFER_GLES");
    // Only the exact value "1" counts: unset gives the order desktop, ES, and "1" gives ES,
    // desktop.
    const bool esFirst = preferEs && std::strcmp(preferEs, "1") == 0;
    bool configFound = false;
    for (const bool es : {esFirst, !esFirst}) {
        if (TryApi(es, configFound)) return;
    }
    eglTerminate(display_);
    // configFound keeps a success from either attempt, so the message says whether configurations
    // were lacking or only the context.
    throw ShowStartError(configFound ? MessageId::EglNoContext : MessageId::EglNoConfig);
}

// Binding comes first because eglCreateContext makes a context for the API currently bound on this
// thread.
bool WaylandEglContext::TryApi(bool es, bool& configFound) {
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) return false;
    // As with GLX: the depth buffer and stencil the tunnel wants, then less.
    const EGLint depths[][2] = {{24, 8}, {16, 8}, {24, 0}, {16, 0}, {1, 0}};
    // Clears what a failed first attempt left, since a configuration picked for one API need not
    // fit the other.
    config_ = nullptr;
    // Sizes are minimums, tried from the richest down: a driver without a stencil passes over {24,
    // 8} and {16, 8} and stops at {24, 0}. The last pair takes any depth buffer at all.
    for (const auto& [depth, stencil] : depths) {
        const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE,
                                     es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                     EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, depth, EGL_STENCIL_SIZE, stencil, EGL_NONE};
        config_ = ChooseOpaque(display_, attributes);
        if (config_) break;
    }
    if (!config_) return false;
    configFound = true;
    // Desktop: no version asked, a compatibility context (the gl1 back end may be forced).
    const EGLint esAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    context_ = eglCreateContext(display_, config_, EGL_NO_CONTEXT, es ? esAttributes : nullptr);
    return context_ != EGL_NO_CONTEXT;
}

// The context is unbound first, because EGL puts off destroying one that is still current.
// Surfaces keep a reference to this object and use its display, so they must be gone before it.
WaylandEglContext::~WaylandEglContext() {
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
    eglTerminate(display_);
    eglReleaseThread();
}

void* WaylandEglContext::ProcAddress(const char* name) {
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

WaylandEglSurface::WaylandEglSurface(const WaylandEglContext& context, wl_surface* surface, int width, int height)
    : context_(context) {
    window_ = wl_egl_window_create(surface, width, height);
    if (!window_) throw ShowStartError(MessageId::EglNoSurface);
    // The EGL surface is built on the native window, so the window is made first and destroyed
    // last.
    surface_ = eglCreatePlatformWindowSurface(context_.Display(), context_.Config(), window_, nullptr);
    if (surface_ == EGL_NO_SURFACE) {
        wl_egl_window_destroy(window_);
        throw ShowStartError(MessageId::EglNoSurface);
    }
}

WaylandEglSurface::~WaylandEglSurface() {
    // Unbinds only when this surface is the current one, so closing one window leaves another's
    // drawing undisturbed.
    if (eglGetCurrentSurface(EGL_DRAW) == surface_) {
        eglMakeCurrent(context_.Display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    }
    eglDestroySurface(context_.Display(), surface_);
    wl_egl_window_destroy(window_);
}

void WaylandEglSurface::MakeCurrent() {
    if (!eglMakeCurrent(context_.Display(), surface_, surface_, context_.Context())) {
        throw ShowStartError(MessageId::GlContextNotCurrent);
    }
}

void WaylandEglSurface::SetSwapInterval(int interval) {
    // EGL applies the interval to the surface current on the calling thread, so MakeCurrent has to
    // come first.
    eglSwapInterval(context_.Display(), interval);
}

void WaylandEglSurface::Swap() {
    eglSwapBuffers(context_.Display(), surface_);
}

void WaylandEglSurface::Resize(int width, int height) {
    wl_egl_window_resize(window_, width, height, 0, 0);
}

}  // namespace drellion
