// Choosing the back end.
#include "render/open_renderer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#if !defined(__EMSCRIPTEN__)
#include "render/gl1_backend.h"
#endif
#include "render/gl2_backend.h"
#include "render/renderer_unavailable.h"

namespace drellion {

// Turns the context's version and the DRELLION_RENDERER variable into one ready back end.
// OpenRenderer loads the GL functions first, since the version is read through them, then
// constructs what ChooseRenderer names. A gl2 whose constructor throws RendererUnavailable on a
// desktop context falls through to gl1.
RendererRequest ParseRendererRequest(const char* value) {
    if (value && std::strcmp(value, "gl1") == 0) return RendererRequest::Gl1;
    if (value && std::strcmp(value, "gl2") == 0) return RendererRequest::Gl2;
    return RendererRequest::Automatic;
}

std::string ChooseRenderer(const GlContextVersion& version, RendererRequest request) {
    // The request plays no part on ES: gl1 asked for on ES 3.0 still gives gl2, and ES 2.0 gives
    // the empty name.
    if (version.Es) return version.AtLeast(3, 0) ? "gl2" : "";
    if (!version.AtLeast(1, 1)) return "";
    if (!version.AtLeast(2, 0)) return "gl1";
    return request == RendererRequest::Gl1 ? "gl1" : "gl2";
}

std::unique_ptr<Renderer> OpenRenderer(const GlLookup& lookup) {
    const GlFunctions gl = LoadGlFunctions(lookup);
    if (!gl.GetString) throw RendererUnavailable("no OpenGL");
    const GlContextVersion version = ReadGlVersion(gl);
    const std::string choice = ChooseRenderer(version, ParseRendererRequest(std::getenv("DRELLION_RENDERER")));
    if (choice.empty()) throw RendererUnavailable("the context is neither OpenGL 1.1 nor OpenGL ES 3.0");
    if (choice == "gl2") {
        try {
            return std::make_unique<Gl2Backend>(gl, version);
        } catch (const RendererUnavailable& error) {
            // On ES the gl2 error goes to the caller; on desktop the handler ends normally and
            // control runs on to the gl1 return below.
            if (version.Es) throw;
            std::fprintf(stderr, "drellion: drawing with OpenGL 1.1: %s\n", error.what());
        }
    }
#if defined(__EMSCRIPTEN__)
    // WebGL 2 is an ES 3.0 context: ChooseRenderer gave gl2, and a failed gl2 raised above.
    throw RendererUnavailable("WebGL 2 cannot draw with OpenGL 1.1");
#else
    return std::make_unique<Gl1Backend>(gl, version);
#endif
}

}  // namespace drellion
