// The loading screen as textured quads in a top-down pixel space.
#include "display/loader_drawing.h"

#include <cstdint>
#include <vector>

namespace drellion {
namespace {

// Texels whose alpha is not above this are a corner's key colour; the opaque background passes
// too, so every picture is drawn in one state.
constexpr float KeyAlphaAbove = 0.5f;

// Adds a quad over the rectangle (left, top, width, height) of the pixel space with the
// texture's rows running top down.
std::uint32_t AddRect(DrawList& list, int left, int top, int width, int height) {
    const auto l = static_cast<float>(left), t = static_cast<float>(top);
    const auto r = static_cast<float>(left + width), b = static_cast<float>(top + height);
    return list.AddQuad({l, t, 0, 0, 0, 1, 1, 1, 1}, {r, t, 0, 1, 0, 1, 1, 1, 1}, {r, b, 0, 1, 1, 1, 1, 1, 1},
                        {l, b, 0, 0, 1, 1, 1, 1, 1});
}

}  // namespace

void BuildLoaderList(DrawList& list, const LoaderScene& scene, const LoaderTextures& textures, int width, int height) {
    list.Reset();
    list.SetViewport({0, 0, width, height});
    list.Clear({0.0f, 0.0f, 0.0f, 1.0f}, false);
    DrawCommand draw;
    draw.Projection = OrthoMatrix(0, width, height, 0, -1, 1);  // pixel space, y down
    draw.ModelView = IdentityMatrix();
    draw.AlphaAbove = KeyAlphaAbove;
    draw.Texture = textures.Background;
    // The loader picture stretched over the display, its proportions not kept.
    list.Draw(draw, AddRect(list, 0, 0, width, height));
    // The corners pixel for pixel.
    for (std::size_t i = 0; i < scene.Corners.size() && i < textures.Corners.size(); ++i) {
        const LoaderCorner& corner = scene.Corners[i];
        draw.Texture = textures.Corners[i];
        list.Draw(draw, AddRect(list, corner.Left, corner.Top, corner.Picture.Width, corner.Picture.Height));
    }
}

void DrawLoaderScene(Renderer& renderer, const LoaderScene& scene, int width, int height) {
    LoaderTextures textures;
    textures.Background = renderer.CreateTexture(
        {scene.Background.Width, scene.Background.Height, 3, scene.Background.Pixels.data(), true});
    std::vector<std::vector<std::uint8_t>> keyed;
    for (const LoaderCorner& corner : scene.Corners) {
        keyed.push_back(KeyedRgba(corner.Picture));
        textures.Corners.push_back(
            renderer.CreateTexture({corner.Picture.Width, corner.Picture.Height, 4, keyed.back().data(), false}));
    }
    DrawList list;
    BuildLoaderList(list, scene, textures, width, height);
    renderer.Draw(list);
    renderer.DeleteTexture(textures.Background);
    for (const TextureName corner : textures.Corners) renderer.DeleteTexture(corner);
}

}  // namespace drellion
