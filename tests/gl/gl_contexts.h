// The GL contexts the back-end comparisons draw in, each with a 1280 × 1024 frame: a GLX
// window on the X display, surfaceless EGL contexts of desktop OpenGL and OpenGL ES 3.0 on
// Mesa, and WGL on Windows (Wine), the last three drawing into a framebuffer object.
#pragma once

#include <memory>
#include <string>

#include "render/gl_functions.h"

namespace drellion::test {

inline constexpr int FrameWidth = 1280;
inline constexpr int FrameHeight = 1024;

// A context made current on construction, with its entry points' lookup.
class DrawingContext {
public:
    virtual ~DrawingContext() = default;
    // Makes the context (and its frame) current.
    virtual void MakeCurrent() = 0;
    // The platform's lookup of an entry point.
    virtual GlLookup Lookup() const = 0;
};

#if defined(_WIN32)
// A WGL context drawing into a framebuffer object of the frame's size.
std::unique_ptr<DrawingContext> OpenWglContext();
#else
// A full-screen show window on $DISPLAY (which must be 1280 × 1024) with its GLX context.
std::unique_ptr<DrawingContext> OpenGlxContext();

// A surfaceless EGL context of desktop OpenGL (`es` false) or OpenGL ES 3.0, drawing into a
// framebuffer object of the frame's size; null when EGL cannot make one.
std::unique_ptr<DrawingContext> OpenEglContext(bool es, std::string& why);
#endif

}  // namespace drellion::test
