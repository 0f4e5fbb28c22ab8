// The steps of a list both back ends take the same way: the viewport, the clear, the depth
// function, and reading the frame back.
#pragma once

#include <cstdint>
#include <vector>

#include "render/draw_list.h"
#include "render/gl_functions.h"

namespace drellion {

// Sets the viewport of a Viewport command (a height of 0 counts as 1).
void ApplyViewport(const GlFunctions& gl, const DrawRect& area);

// Clears as a Clear command says.
void ApplyClear(const GlFunctions& gl, const DrawCommand& command);

// The GL depth function of a draw's test.
GLenum DepthFunction(DrawDepth depth);

// The RGBA pixels of `area`, bottom row first.
std::vector<std::uint8_t> ReadFramePixels(const GlFunctions& gl, const DrawRect& area);

}  // namespace drellion
