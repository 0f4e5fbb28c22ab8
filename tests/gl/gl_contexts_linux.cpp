// The contexts of the back-end comparisons.
#include "gl_contexts.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/x11/x11_gl_context.h"
#include "platform/x11/x11_show.h"
#include "render/gl_offscreen_frame.h"

namespace drellion::test {
namespace {

// The show's own window and context.
class GlxContext final : public DrawingContext {
public:
    GlxContext() : show_(X11ShowTarget{true, 0}) { show_.CreateGLWindow("back-end comparison"); }
    void MakeCurrent() override {}
    GlLookup Lookup() const override { return &X11GlContext::ProcAddress; }

private:
    X11ShowPlatform show_;
};

// A surfaceless EGL context and its frame.
class EglContext final : public DrawingContext {
public:
    // MakeCurrent runs twice in a context's life before drawing matters: here it comes first
    // because building the frame looks up and calls GL functions, which need a current context.
    EglContext(EGLDisplay display, EGLContext context) : display_(display), context_(context) {
        MakeCurrent();
        frame_ = std::make_unique<GlOffscreenFrame>(FrameWidth, FrameHeight, Lookup());
    }
    ~EglContext() override {
        // Another context may have been made current since, and the frame's GL objects can be
        // deleted only in the context that owns them.
        MakeCurrent();
        frame_.reset();
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        eglDestroyContext(display_, context_);
    }
    void MakeCurrent() override {
        eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_);
        // Null during the constructor's own call, when the frame is still to be built.
        if (frame_) frame_->Bind();
    }
    GlLookup Lookup() const override {
        return [](const char* name) { return reinterpret_cast<void*>(eglGetProcAddress(name)); };
    }

private:
    EGLDisplay display_;
    EGLContext context_;
    std::unique_ptr<GlOffscreenFrame> frame_;
};

}  // namespace

std::unique_ptr<DrawingContext> OpenGlxContext() {
    return std::make_unique<GlxContext>();
}

std::unique_ptr<DrawingContext> OpenEglContext(bool es, std::string& why) {
    // Set up on the first call and shared by all later ones, a failure included. Contexts
    // therefore destroy only themselves and leave the display initialised.
    static EGLDisplay display = [] {
        EGLDisplay d = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        EGLint major = 0, minor = 0;
        return d != EGL_NO_DISPLAY && eglInitialize(d, &major, &minor) ? d : EGL_NO_DISPLAY;
    }();
    if (display == EGL_NO_DISPLAY) {
        why = "no surfaceless EGL display";
        return nullptr;
    }
    // eglCreateContext makes a context for the API bound at that moment, so this must come before
    // it.
    if (!eglBindAPI(es ? EGL_OPENGL_ES_API : EGL_OPENGL_API)) {
        why = "the API cannot be bound";
        return nullptr;
    }
    // A surface type of 0 asks for no surface support; left out, it would default to window
    // support, which a surfaceless display need not offer.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, 0, EGL_RENDERABLE_TYPE, es ? EGL_OPENGL_ES3_BIT : EGL_OPENGL_BIT, EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // Finding no match still counts as success in EGL, hence the separate test of the count.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count == 0) {
        why = "no configuration";
        return nullptr;
    }
    // Without a version EGL would ask for OpenGL ES 1; desktop OpenGL passes no list and takes the
    // defaults.
    const EGLint esVersion[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, es ? esVersion : nullptr);
    if (context == EGL_NO_CONTEXT) {
        why = "no context";
        return nullptr;
    }
    return std::make_unique<EglContext>(display, context);
}

}  // namespace drellion::test
