// The fixed projection and the GL state the show starts with.
#pragma once

#include "platform/monitors.h"

namespace drellion {

// Viewport and projection: 45° vertical field, aspect 1.333 whatever the screen (a wide
// screen stretches the picture), near 1, far 100. A height of 0 counts as 1.
void ResizeViewport(int width, int height);

// The same for a part of the window, counted in GL's way from its bottom-left corner.
void SetViewport(const PixelRect& area);

// Clear colour, smooth shading, depth test GL_LESS, perspective hint, alpha function
// GL_GREATER 0.9 (the alpha test itself stays off until text is drawn).
void InitGLState();

}  // namespace drellion
