// The frame of a show with a tunnel on several outputs: Wayland gives each output a window of
// its own, while the monitor rule draws every monitor's viewport into one frame that spans
// them all. That frame is drawn into a framebuffer object and each output's part is copied to
// its window (glBlitFramebuffer, OpenGL 3.0 or ARB_framebuffer_object).
#pragma once

#include <functional>

#include "gl/gl_api.h"
#include "platform/monitors.h"

namespace drellion {

// A colour and depth-stencil framebuffer of one size, bound for drawing while it lives.
class WaylandOffscreenFrame {
public:
    // Makes and binds the framebuffer in the current context, looking up the entry points
    // with `lookup`. Throws ShowStartError when the context cannot.
    WaylandOffscreenFrame(int width, int height, const std::function<void*(const char*)>& lookup);
    ~WaylandOffscreenFrame();
    WaylandOffscreenFrame(const WaylandOffscreenFrame&) = delete;
    WaylandOffscreenFrame& operator=(const WaylandOffscreenFrame&) = delete;

    // Binds the framebuffer for the core's drawing.
    void Bind();
    // Copies `area` (in the frame's coordinates, y down) over the whole current window's
    // default framebuffer of `width` × `height`.
    void CopyTo(const PixelRect& area, int width, int height);

private:
    using GenObjects = void(APIENTRY*)(GLsizei, GLuint*);
    using BindObject = void(APIENTRY*)(GLenum, GLuint);
    using Storage = void(APIENTRY*)(GLenum, GLenum, GLsizei, GLsizei);
    using AttachRenderbuffer = void(APIENTRY*)(GLenum, GLenum, GLenum, GLuint);
    using CheckStatus = GLenum(APIENTRY*)(GLenum);
    using Blit = void(APIENTRY*)(GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum);
    using DeleteObjects = void(APIENTRY*)(GLsizei, const GLuint*);

    int width_, height_;
    GenObjects genFramebuffers_ = nullptr, genRenderbuffers_ = nullptr;
    BindObject bindFramebuffer_ = nullptr, bindRenderbuffer_ = nullptr;
    Storage renderbufferStorage_ = nullptr;
    AttachRenderbuffer framebufferRenderbuffer_ = nullptr;
    CheckStatus checkFramebufferStatus_ = nullptr;
    Blit blitFramebuffer_ = nullptr;
    DeleteObjects deleteFramebuffers_ = nullptr, deleteRenderbuffers_ = nullptr;
    GLuint framebuffer_ = 0;
    GLuint renderbuffers_[2] = {};
};

}  // namespace drellion
