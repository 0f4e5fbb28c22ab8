// The show's OpenGL context on X11 (GLX): the frame-buffer configuration, the context, the
// entry-point lookup and vertical sync.
#pragma once

#include <X11/Xlib.h>
#include <GL/glx.h>

namespace drellion {

// One GLX context on one display.
class X11GlContext {
public:
    X11GlContext(Display* display, int screen) : display_(display), screen_(screen) {}
    ~X11GlContext() { Release(); }
    X11GlContext(const X11GlContext&) = delete;
    X11GlContext& operator=(const X11GlContext&) = delete;

    // The closest to a double-buffered RGBA configuration with depth and an 8-bit stencil,
    // for a window of the saver's own. Throws ShowStartError.
    GLXFBConfig ChooseOwnConfig();
    // As ChooseOwnConfig, among the configurations of `visual` alone (any visual when 0); null
    // when none of them will do.
    GLXFBConfig ChooseOwnConfigOfVisual(VisualID visual);
    // The configuration whose visual is `window`'s; null when the window is gone. Throws
    // ShowStartError when no configuration has its visual.
    GLXFBConfig ChooseConfigForWindow(::Window window);
    // Creates the context for `config` and makes it current on `window`. Throws ShowStartError.
    void MakeCurrent(GLXFBConfig config, ::Window window);
    // True once a context exists.
    bool Exists() const { return context_ != nullptr; }
    // Forgets the context without a word to the server: its connection is gone.
    void Abandon() { context_ = nullptr; }
    // Asks for swaps on `window` that wait for the display's refresh; false when the
    // context offers no way to.
    bool EnableVSync(::Window window);
    // Releases and destroys the context.
    void Release();

    // The address of a GL entry point, or null.
    static void* ProcAddress(const char* name);

private:
    Display* display_;
    int screen_;
    GLXContext context_ = nullptr;
};

}  // namespace drellion
