// Choosing and making the back end for the current context: gl2 wherever it can run, gl1 on
// contexts below OpenGL 2.0; DRELLION_RENDERER=gl1 or gl2 forces one (for tests, and for users
// whose driver draws one of them wrong).
#pragma once

#include <memory>
#include <string>

#include "render/gl_functions.h"
#include "render/renderer.h"

namespace drellion {

// Which back end the user asked for.
enum class RendererRequest { Automatic, Gl1, Gl2 };

// Reads DRELLION_RENDERER's value (null or anything else: automatic).
RendererRequest ParseRendererRequest(const char* value);

// The back end to try first for a context of `version`: gl2 where the context has OpenGL 2.0
// or OpenGL ES 3.0, unless gl1 is asked for on a desktop context (ES has no fixed function).
// Empty when neither can draw there (a desktop context below 2.0 asked for gl2 still gets gl1,
// the only one that runs there).
std::string ChooseRenderer(const GlContextVersion& version, RendererRequest request);

// Makes the back end for the current context through the platform's lookup. A gl2 that cannot
// build its programs gives way to gl1 where that runs, with one line on the error output.
// Throws RendererUnavailable when nothing can draw.
std::unique_ptr<Renderer> OpenRenderer(const GlLookup& lookup);

}  // namespace drellion
