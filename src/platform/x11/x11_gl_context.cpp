// GLX configuration, context and swap control.
#include "platform/x11/x11_gl_context.h"

#include <string>

#include "platform/platform.h"

namespace drellion {
namespace {

using SwapIntervalExt = void (*)(Display*, GLXDrawable, int);
using SwapIntervalMesa = int (*)(unsigned int);

// True when the space-separated extension list names `name` exactly.
bool HasExtension(const char* list, const char* name) {
    if (!list) return false;
    // The added spaces make the search match whole names only: a list holding just
    // "GLX_EXT_swap_control_tear" does not count as naming "GLX_EXT_swap_control".
    const std::string all = std::string(" ") + list + " ";
    return all.find(std::string(" ") + name + " ") != std::string::npos;
}

}  // namespace

GLXFBConfig X11GlContext::ChooseOwnConfig() {
    GLXFBConfig chosen = ChooseOwnConfigOfVisual(0);
    if (!chosen) throw ShowStartError(MessageId::NoGlxVisual);
    return chosen;
}

GLXFBConfig X11GlContext::ChooseOwnConfigOfVisual(VisualID visual) {
    // Tried in order of preference. GLX takes the sizes as minimums, so {24, 8} also admits a
    // 32-bit depth buffer, and the last pair accepts a depth buffer of any size with no stencil
    // required.
    const int depths[][2] = {{24, 8}, {16, 8}, {24, 0}, {16, 0}, {1, 0}};
    for (const auto& [depth, stencil] : depths) {
        const int attributes[] = {GLX_X_RENDERABLE, True, GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE,
                                  GLX_RGBA_BIT, GLX_X_VISUAL_TYPE, GLX_TRUE_COLOR, GLX_DOUBLEBUFFER, True,
                                  GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8, GLX_DEPTH_SIZE, depth,
                                  GLX_STENCIL_SIZE, stencil, None};
        int count = 0;
        GLXFBConfig* configs = glXChooseFBConfig(display_, screen_, attributes, &count);
        GLXFBConfig chosen = nullptr;
        for (int i = 0; i < count && !chosen; ++i) {
            int id = 0;
            glXGetFBConfigAttrib(display_, configs[i], GLX_VISUAL_ID, &id);
            // With `visual` 0 the first entry wins, which is the best by GLX's own sort order.
            // Otherwise the first one with that visual is taken, and a pair without any moves on
            // to the next pair.
            if (visual == 0 || static_cast<VisualID>(id) == visual) chosen = configs[i];
        }
        // This frees only the array; the configuration handle taken from it stays valid.
        if (configs) XFree(configs);
        if (chosen) return chosen;
    }
    return nullptr;
}

GLXFBConfig X11GlContext::ChooseConfigForWindow(::Window window) {
    XWindowAttributes attributes;
    // A window that is gone gives null, while a living window without a usable configuration
    // throws below, so callers can tell the two apart.
    if (!XGetWindowAttributes(display_, window, &attributes)) return nullptr;
    const VisualID wanted = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    GLXFBConfig* configs = glXGetFBConfigs(display_, screen_, &count);
    GLXFBConfig best = nullptr;
    int bestScore = -1;
    for (int i = 0; i < count; ++i) {
        int visual = 0, doubled = 0, renderType = 0, depth = 0;
        glXGetFBConfigAttrib(display_, configs[i], GLX_VISUAL_ID, &visual);
        glXGetFBConfigAttrib(display_, configs[i], GLX_DOUBLEBUFFER, &doubled);
        glXGetFBConfigAttrib(display_, configs[i], GLX_RENDER_TYPE, &renderType);
        glXGetFBConfigAttrib(display_, configs[i], GLX_DEPTH_SIZE, &depth);
        if (static_cast<VisualID>(visual) != wanted || !(renderType & GLX_RGBA_BIT)) continue;
        // Double buffering outweighs depth: double-buffered without depth scores 2,
        // single-buffered with depth 1, both together 3. Starting from -1 lets even a score of 0
        // be chosen, and a tie keeps the earlier configuration.
        const int score = (doubled ? 2 : 0) + (depth > 0 ? 1 : 0);
        if (score > bestScore) {
            best = configs[i];
            bestScore = score;
        }
    }
    if (configs) XFree(configs);
    if (!best) throw ShowStartError(MessageId::WindowHasNoGlVisual, {std::to_string(window)});
    return best;
}

void X11GlContext::MakeCurrent(GLXFBConfig config, ::Window window) {
    context_ = glXCreateNewContext(display_, config, GLX_RGBA_TYPE, nullptr, True);
    if (!context_) throw ShowStartError(MessageId::NoGlContext);
    // On failure the context stays in `context_`, so Release or the destructor still destroys it.
    if (!glXMakeCurrent(display_, window, context_)) throw ShowStartError(MessageId::GlContextNotCurrent);
}

bool X11GlContext::EnableVSync(::Window window) {
    // Mesa exposes the entry points without listing the extensions; calling unlisted ones
    // crashes or raises X errors, so only listed extensions are used.
    const char* extensions = glXQueryExtensionsString(display_, screen_);
    if (HasExtension(extensions, "GLX_EXT_swap_control")) {
        auto setInterval = reinterpret_cast<SwapIntervalExt>(ProcAddress("glXSwapIntervalEXT"));
        if (setInterval) {
            unsigned int interval = 0;
            glXQueryDrawable(display_, window, GLX_SWAP_INTERVAL_EXT, &interval);
            // The interval starts at 0, so a query that writes nothing still leads to the request.
            if (interval != 1) setInterval(display_, window, 1);
            // The round trip brings any X error from the request in here instead of during some
            // later call.
            XSync(display_, False);
            return true;
        }
    }
    if (HasExtension(extensions, "GLX_MESA_swap_control")) {
        auto setInterval = reinterpret_cast<SwapIntervalMesa>(ProcAddress("glXSwapIntervalMESA"));
        // This entry point takes no window: it acts on the current context, so MakeCurrent has to
        // come first. Zero means success; any other result ends in false.
        if (setInterval && setInterval(1) == 0) return true;
    }
    return false;
}

void X11GlContext::Release() {
    // Makes a second call harmless, and also a call after Abandon, where the connection must not
    // be used any more.
    if (!context_) return;
    // Unbound first, because GLX puts off destroying a context for as long as it is current.
    glXMakeCurrent(display_, None, nullptr);
    glXDestroyContext(display_, context_);
    context_ = nullptr;
}

void* X11GlContext::ProcAddress(const char* name) {
    // GLX may return a non-null address even for a function the driver lacks, so the address alone
    // does not prove support.
    return reinterpret_cast<void*>(glXGetProcAddress(reinterpret_cast<const GLubyte*>(name)));
}

}  // namespace drellion
