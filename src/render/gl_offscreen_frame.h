// The frame of a show with a tunnel on several outputs where each output is a window of its
// own (Wayland), while the monitor rule draws every monitor's viewport into one frame that
// spans them all. That frame is drawn into a framebuffer object and each output's part is
// copied to its window (glBlitFramebuffer: OpenGL 3.0, ARB_framebuffer_object, OpenGL ES 3.0).
#pragma once

#include "render/draw_list.h"
#include "render/gl_functions.h"

namespace drellion {

// A colour and depth-stencil framebuffer of one size, bound for drawing while it lives.
class GlOffscreenFrame {
public:
    // Makes and binds the framebuffer in the current context, looking up the entry points
    // with `lookup`. Throws RendererUnavailable when the context cannot.
    GlOffscreenFrame(int width, int height, const GlLookup& lookup);
    ~GlOffscreenFrame();
    GlOffscreenFrame(const GlOffscreenFrame&) = delete;
    GlOffscreenFrame& operator=(const GlOffscreenFrame&) = delete;

    // Binds the framebuffer for the core's drawing.
    void Bind();
    // Copies `source` (counted from the frame's bottom-left corner) over the whole current
    // window's default framebuffer of `width` × `height`.
    void CopyTo(const DrawRect& source, int width, int height);

private:
    GlFunctions gl_;
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {};
};

}  // namespace drellion
