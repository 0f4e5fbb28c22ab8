// The floor of the show's memory: a GLX program that does nothing but what every GL window
// needs. The show's own frame-buffer configuration (X11GlContext::ChooseOwnConfig), a window of
// the screen's size (or the given one) with its visual, the context made current, a few frames
// cleared and swapped. Then it writes "ready" and waits for its input to close, so that the
// memory benchmark can read its /proc files; it links only X11, GL and the message table.
//
// Usage: drellion_empty_glx [frames [width height]]
#include <GL/gl.h>
#include <GL/glx.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/x11/x11_gl_context.h"

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::atoi(argv[1]) : 10;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "empty GLX: no display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const int width = argc > 3 ? std::atoi(argv[2]) : DisplayWidth(display, screen);
    const int height = argc > 3 ? std::atoi(argv[3]) : DisplayHeight(display, screen);
    try {
        drellion::X11GlContext gl(display, screen);
        const GLXFBConfig config = gl.ChooseOwnConfig();
        XVisualInfo* visual = glXGetVisualFromFBConfig(display, config);
        const ::Window root = RootWindow(display, screen);
        XSetWindowAttributes attributes{};
        attributes.colormap = XCreateColormap(display, root, visual->visual, AllocNone);
        attributes.override_redirect = True;
        attributes.background_pixel = BlackPixel(display, screen);
        attributes.border_pixel = 0;
        attributes.event_mask = StructureNotifyMask;
        const unsigned long mask = CWColormap | CWOverrideRedirect | CWBackPixel | CWBorderPixel | CWEventMask;
        const ::Window window = XCreateWindow(display, root, 0, 0, static_cast<unsigned>(width),
                                              static_cast<unsigned>(height), 0, visual->depth, InputOutput,
                                              visual->visual, mask, &attributes);
        XFree(visual);
        XMapRaised(display, window);
        for (XEvent event; XNextEvent(display, &event) == 0 && event.type != MapNotify;) {
        }
        gl.MakeCurrent(config, window);
        glViewport(0, 0, width, height);
        for (int i = 0; i < frames; ++i) {
            glClearColor(0.0f, 0.0f, static_cast<float>(i % 2), 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            glXSwapBuffers(display, window);
        }
        glFinish();
        std::printf("ready\n");
        std::fflush(stdout);
        char byte;
        while (read(STDIN_FILENO, &byte, 1) > 0) {
        }
        gl.Release();
        XDestroyWindow(display, window);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "empty GLX: %s\n", error.what());
        XCloseDisplay(display);
        return 1;
    }
    XCloseDisplay(display);
    return 0;
}
