// The gl1 back end: drawing lists with OpenGL 1.1's fixed function (client-side arrays, the
// matrices loaded whole, texture environment and alpha test), for contexts below 2.0 such as
// Windows' own software OpenGL. A cross-fade is two passes, the second blended.
#pragma once

#include <memory>

#include "render/clip_vertices.h"
#include "render/gl_functions.h"
#include "render/gl_textures.h"
#include "render/renderer.h"

namespace drellion {

// Draws through a fixed-function context.
class Gl1Backend final : public Renderer {
public:
    Gl1Backend(const GlFunctions& gl, const GlContextVersion& version);

    std::string Name() const override { return "gl1"; }
    TextureName Allocate(int width, int height, int levels) override;
    void UploadRows(TextureName texture, int level, int row, int width, int rows, const std::uint8_t* pixels) override;
    TextureName CreateTexture(const TextureImage& image) override;
    void DeleteTexture(TextureName texture) override;
    void Draw(const DrawList& list) override;
    void PrepareCrossFades() override {}
    void Finish() override;
    std::vector<std::uint8_t> ReadPixels(const DrawRect& area) override;

private:
    // Sets blending, the depth test and the alpha test of a draw.
    void ApplyState(const DrawCommand& command);
    // Draws a command's triangles with the arrays in place.
    void DrawTriangles(const DrawList& list, const DrawCommand& command);

    GlFunctions gl_;
    GlTextures textures_;
    std::vector<ClipVertex> clip_;  // the list's vertices as they go to GL, kept between frames
    bool shaders_;  // the context has buffer objects and programs (OpenGL 2.0)
};

}  // namespace drellion
