// The loading screen drawn with OpenGL into the current context, for shells whose show
// window already has one when the loading screen goes up.
#pragma once

#include "images/loader_scene.h"

namespace drellion {

// Draws `scene` over a width × height back buffer: the loader picture stretched over the
// whole of it, the corners pixel for pixel with their key colour left out. Leaves depth
// testing off and texturing as it found none; the caller swaps.
void DrawLoaderScene(const LoaderScene& scene, int width, int height);

}  // namespace drellion
