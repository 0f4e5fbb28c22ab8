// The spanning frame and its copies.
#include "render/gl_offscreen_frame.h"

#include "render/renderer_unavailable.h"

namespace drellion {

GlOffscreenFrame::GlOffscreenFrame(int width, int height, const GlLookup& lookup) : gl_(LoadGlFunctions(lookup)) {
    // These come from the lookup and may be null, unlike the shared entry points with their linked
    // fallback. Testing them before anything is created means this throw leaves no GL objects
    // behind.
    if (!gl_.GenFramebuffers || !gl_.GenRenderbuffers || !gl_.BindFramebuffer || !gl_.BindRenderbuffer ||
        !gl_.RenderbufferStorage || !gl_.FramebufferRenderbuffer || !gl_.CheckFramebufferStatus ||
        !gl_.BlitFramebuffer || !gl_.DeleteFramebuffers || !gl_.DeleteRenderbuffers) {
        throw RendererUnavailable("no framebuffer objects for several outputs");
    }
    gl_.GenFramebuffers(1, &framebuffer_);
    gl_.GenRenderbuffers(2, renderbuffers_);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[0]);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl_.BindRenderbuffer(GL_RENDERBUFFER, renderbuffers_[1]);
    gl_.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers_[0]);
    gl_.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers_[1]);
    // The destructor does not run when a constructor throws, so this branch unbinds and deletes
    // what was made.
    if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
        gl_.DeleteFramebuffers(1, &framebuffer_);
        gl_.DeleteRenderbuffers(2, renderbuffers_);
        throw RendererUnavailable("the frame spanning the outputs is incomplete");
    }
}

GlOffscreenFrame::~GlOffscreenFrame() {
    // The context the frame was made in must be current here, since the names belong to it.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.DeleteFramebuffers(1, &framebuffer_);
    gl_.DeleteRenderbuffers(2, renderbuffers_);
}

void GlOffscreenFrame::Bind() {
    // Needed again after CopyTo, which leaves the window's framebuffer as the drawing target.
    gl_.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void GlOffscreenFrame::CopyTo(const DrawRect& source, int width, int height) {
    gl_.BindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    gl_.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Blits take corners, not sizes: a source at X 1920 with Width 1920 spans 1920 to 3840.
    // GL_LINEAR matters only when source and window sizes differ, and is allowed because colour
    // alone is copied.
    gl_.BlitFramebuffer(source.X, source.Y, source.X + source.Width, source.Y + source.Height, 0, 0, width, height,
                        GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

}  // namespace drellion
