// The spanning frame and its copies.
#include "platform/wayland/wayland_offscreen_frame.h"

#include "display/monitor_layout.h"
#include "platform/platform.h"

namespace drellion {
namespace {

// OpenGL 3.0's framebuffer names, where the headers are older.
constexpr GLenum Framebuffer = 0x8D40;
constexpr GLenum ReadFramebuffer = 0x8CA8;
constexpr GLenum DrawFramebuffer = 0x8CA9;
constexpr GLenum Renderbuffer = 0x8D41;
constexpr GLenum ColorAttachment0 = 0x8CE0;
constexpr GLenum DepthStencilAttachment = 0x821A;
constexpr GLenum Depth24Stencil8 = 0x88F0;
constexpr GLenum Rgba8 = 0x8058;
constexpr GLenum FramebufferComplete = 0x8CD5;

// The entry point `name` as type T, or null.
template <typename T>
T Lookup(const std::function<void*(const char*)>& lookup, const char* name) {
    // A missing entry point stays null through the cast, which is what the constructor tests for.
    return reinterpret_cast<T>(lookup(name));
}

}  // namespace

// Every GL call here acts on the current context, so the caller makes that current first. All
// entry points are looked up and tested before any object is made.
WaylandOffscreenFrame::WaylandOffscreenFrame(int width, int height, const std::function<void*(const char*)>& lookup)
    : width_(width), height_(height) {
    genFramebuffers_ = Lookup<GenObjects>(lookup, "glGenFramebuffers");
    genRenderbuffers_ = Lookup<GenObjects>(lookup, "glGenRenderbuffers");
    bindFramebuffer_ = Lookup<BindObject>(lookup, "glBindFramebuffer");
    bindRenderbuffer_ = Lookup<BindObject>(lookup, "glBindRenderbuffer");
    renderbufferStorage_ = Lookup<Storage>(lookup, "glRenderbufferStorage");
    framebufferRenderbuffer_ = Lookup<AttachRenderbuffer>(lookup, "glFramebufferRenderbuffer");
    checkFramebufferStatus_ = Lookup<CheckStatus>(lookup, "glCheckFramebufferStatus");
    blitFramebuffer_ = Lookup<Blit>(lookup, "glBlitFramebuffer");
    deleteFramebuffers_ = Lookup<DeleteObjects>(lookup, "glDeleteFramebuffers");
    deleteRenderbuffers_ = Lookup<DeleteObjects>(lookup, "glDeleteRenderbuffers");
    // One missing function refuses the whole set, so Bind, CopyTo and the destructor call their
    // pointers without testing them.
    if (!genFramebuffers_ || !genRenderbuffers_ || !bindFramebuffer_ || !bindRenderbuffer_ || !renderbufferStorage_ ||
        !framebufferRenderbuffer_ || !checkFramebufferStatus_ || !blitFramebuffer_ || !deleteFramebuffers_ ||
        !deleteRenderbuffers_) {
        throw ShowStartError(MessageId::GlSetupFailed, {"no framebuffer objects for several outputs", "0"});
    }
    genFramebuffers_(1, &framebuffer_);
    // Index 0 holds the colour, index 1 depth and stencil together.
    genRenderbuffers_(2, renderbuffers_);
    bindRenderbuffer_(Renderbuffer, renderbuffers_[0]);
    // Storage goes to whichever renderbuffer is bound, hence a bind before each of the two calls.
    renderbufferStorage_(Renderbuffer, Rgba8, width_, height_);
    bindRenderbuffer_(Renderbuffer, renderbuffers_[1]);
    renderbufferStorage_(Renderbuffer, Depth24Stencil8, width_, height_);
    // This target binds for reading and drawing alike, and the binding stays after construction:
    // drawing lands here until CopyTo changes it.
    bindFramebuffer_(Framebuffer, framebuffer_);
    framebufferRenderbuffer_(Framebuffer, ColorAttachment0, Renderbuffer, renderbuffers_[0]);
    framebufferRenderbuffer_(Framebuffer, DepthStencilAttachment, Renderbuffer, renderbuffers_[1]);
    // A driver may turn down a combination of formats or a size; that shows only once both
    // attachments are in place.
    if (checkFramebufferStatus_(Framebuffer) != FramebufferComplete) {
        throw ShowStartError(MessageId::GlSetupFailed, {"the frame spanning the outputs is incomplete", "0"});
    }
}

// Needs the context that made the objects to be current still.
WaylandOffscreenFrame::~WaylandOffscreenFrame() {
    bindFramebuffer_(Framebuffer, 0);
    deleteFramebuffers_(1, &framebuffer_);
    deleteRenderbuffers_(2, renderbuffers_);
}

void WaylandOffscreenFrame::Bind() {
    bindFramebuffer_(Framebuffer, framebuffer_);
}

// The output's window must be current, since framebuffer 0 is that of the current surface. Drawing
// stays directed at the window afterwards, so Bind has to come before the next frame is drawn.
void WaylandOffscreenFrame::CopyTo(const PixelRect& area, int width, int height) {
    // `area` counts y from the top, GL from the bottom; the frame's height is needed to turn one
    // into the other.
    const PixelRect source = GlViewportOf(area, height_);
    bindFramebuffer_(ReadFramebuffer, framebuffer_);
    bindFramebuffer_(DrawFramebuffer, 0);
    // The blit takes corners, not sizes: X 1920 with Width 1920 gives 1920 and 3840. Differing
    // sizes are scaled with linear filtering, which GL allows for colour but not for depth or
    // stencil.
    blitFramebuffer_(source.X, source.Y, source.X + source.Width, source.Y + source.Height, 0, 0, width, height,
                     GL_COLOR_BUFFER_BIT, GL_LINEAR);
}

}  // namespace drellion
