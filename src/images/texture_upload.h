// Turning decoded pictures into mipmapped GL textures.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "images/rgb_picture.h"
#include "images/texture_list.h"
#include "images/texture_pixels.h"
#include "images/texture_stream.h"
#include "images/tga_image.h"

namespace drellion {

// The next smaller mip level of a 4-byte-per-pixel level: half the size (rounded down, at
// least 1), each pixel the rounded mean of a 2 × 2 block.
std::vector<std::uint8_t> HalveMipLevel(int width, int height, const std::uint8_t* pixels);

// Called for every mip level, level 0 (the picture itself) first: its index, size and pixels.
using MipLevelVisitor = std::function<void(int level, int width, int height, const std::uint8_t* pixels)>;

// Walks the full mip chain of a 4-byte-per-pixel picture, each level made from the one before.
void ForEachMipLevel(int width, int height, const std::uint8_t* pixels, const MipLevelVisitor& visit);

// Entry points beyond OpenGL 1.1 that the upload uses when the context offers them.
struct TextureUploadCaps {
    void* TexStorage2D = nullptr;  // glTexStorage2D: the whole mip tree allocated once
};

// Looks the entry points up in the current context (through the platform's lookup), using
// only those its version or extension list promises.
TextureUploadCaps ResolveTextureUploadCaps(const std::function<void*(const char*)>& lookup);

// The number of levels of a full mip chain for a picture of width × height.
int MipLevelCount(int width, int height);

// Uploads 4-byte pixels (bottom row first) at their own size with the full mip chain, as
// an RGBA texture; `format` says how the bytes are ordered (GL_RGBA or GL_BGRA).
TextureName BuildTexture(int width, int height, unsigned format, const std::uint8_t* pixels,
                         const TextureUploadCaps& caps = {});

// Texture levels into the current GL context, as RGBA8 textures of the full mip chain; `format`
// says how the bytes given are ordered (GL_RGBA or GL_BGRA).
class GLTextureUploader final : public TextureUploader {
public:
    explicit GLTextureUploader(const TextureUploadCaps& caps, unsigned format = 0x1908 /* GL_RGBA */)
        : caps_(caps), format_(format) {}
    TextureName Allocate(int width, int height, int levels) override;
    void UploadRows(TextureName texture, int level, int row, int width, int rows, const std::uint8_t* pixels) override;

private:
    TextureUploadCaps caps_;
    unsigned format_;
};

// Uploads a picture's prepared levels whole, as one texture.
TextureName UploadTexturePixels(const TexturePixels& pixels, const TextureUploadCaps& caps = {});

// Uploads a 32-bit TGA picture as it lies in memory (B, G, R, A: GL_BGRA).
TextureName TGAToTexture(const TTGAImage& image, const TextureUploadCaps& caps = {});

}  // namespace drellion
