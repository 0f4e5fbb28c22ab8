// Textures in a GL context, the same for both back ends: the show's pictures as RGBA8 with
// their whole mip chain at their own size, and the loading screen's one-level pictures.
#pragma once

#include <cstdint>

#include "render/gl_functions.h"
#include "render/renderer.h"

namespace drellion {

// Uploads through one context's entry points.
class GlTextures {
public:
    // Immutable storage (glTexStorage2D) is used when the context promises it.
    GlTextures(const GlFunctions& gl, const GlContextVersion& version);

    // A texture with room for `levels` levels, level 0 width × height.
    TextureName Allocate(int width, int height, int levels);
    // Rows of one level (RGBA, bottom first).
    void UploadRows(TextureName texture, int level, int row, int width, int rows, const std::uint8_t* pixels);
    // A one-level picture, clamped at its edges.
    TextureName Create(const TextureImage& image);
    // Lets go of a texture.
    void Delete(TextureName texture);

private:
    const GlFunctions& gl_;
    bool storage_ = false;
};

}  // namespace drellion
