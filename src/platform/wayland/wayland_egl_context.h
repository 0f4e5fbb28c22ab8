// The show's OpenGL context on Wayland: desktop OpenGL through EGL (eglBindAPI(EGL_OPENGL_API)),
// so the core draws with the same fixed-function calls as under GLX; one window surface per
// toplevel that shows the tunnel.
#pragma once

#include <EGL/egl.h>

struct wl_display;
struct wl_surface;
struct wl_egl_window;

namespace drellion {

// One EGL display and context.
class WaylandEglContext {
public:
    // Starts EGL on `display`, picks an opaque double-buffered configuration with a depth
    // buffer and makes the context: desktop OpenGL, else OpenGL ES 3.0 (the other way round
    // with DRELLION_PREFER_GLES=1). Throws ShowStartError.
    explicit WaylandEglContext(wl_display* display);
    ~WaylandEglContext();
    WaylandEglContext(const WaylandEglContext&) = delete;
    WaylandEglContext& operator=(const WaylandEglContext&) = delete;

    // The address of a GL entry point, or null.
    static void* ProcAddress(const char* name);

    EGLDisplay Display() const { return display_; }
    EGLConfig Config() const { return config_; }
    EGLContext Context() const { return context_; }

private:
    // Makes a context of one API (`es`: OpenGL ES 3.0); false when it cannot. `configFound` is
    // set once any configuration fits.
    bool TryApi(bool es, bool& configFound);

    EGLDisplay display_ = EGL_NO_DISPLAY;
    EGLConfig config_ = nullptr;
    EGLContext context_ = EGL_NO_CONTEXT;
};

// A surface of the context: a wl_egl_window on a toplevel's wl_surface.
class WaylandEglSurface {
public:
    // Throws ShowStartError.
    WaylandEglSurface(const WaylandEglContext& context, wl_surface* surface, int width, int height);
    ~WaylandEglSurface();
    WaylandEglSurface(const WaylandEglSurface&) = delete;
    WaylandEglSurface& operator=(const WaylandEglSurface&) = delete;

    // Makes the context current on this surface. Throws ShowStartError.
    void MakeCurrent();
    // Sets the swap interval of this surface (current).
    void SetSwapInterval(int interval);
    // Presents the back buffer (and commits the wl_surface).
    void Swap();
    // Follows a new size from the compositor.
    void Resize(int width, int height);

private:
    const WaylandEglContext& context_;
    wl_egl_window* window_ = nullptr;
    EGLSurface surface_ = EGL_NO_SURFACE;
};

}  // namespace drellion
