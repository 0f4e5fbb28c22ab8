// The loading screen as a drawing list, for shells whose show window has a GL context when
// the loading screen goes up.
#pragma once

#include "images/loader_scene.h"
#include "render/draw_list.h"
#include "render/renderer.h"

namespace drellion {

// The textures of a loading screen: the background, then one per corner.
struct LoaderTextures {
    TextureName Background = 0;
    std::vector<TextureName> Corners;
};

// Builds the loading screen over a width × height frame into `list` (emptied first): the
// loader picture stretched over the whole of it, the corners pixel for pixel with their key
// colour left out.
void BuildLoaderList(DrawList& list, const LoaderScene& scene, const LoaderTextures& textures, int width, int height);

// Uploads the scene's pictures, draws it with `renderer` and lets the pictures go; the caller
// swaps.
void DrawLoaderScene(Renderer& renderer, const LoaderScene& scene, int width, int height);

}  // namespace drellion
