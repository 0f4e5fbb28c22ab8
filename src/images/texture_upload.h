// Turning decoded pictures into mipmapped textures through a back end's uploader.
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

// The number of levels of a full mip chain for a picture of width × height.
int MipLevelCount(int width, int height);

// Uploads RGBA pixels (bottom row first) at their own size with the full mip chain.
TextureName BuildTexture(TextureUploader& uploader, int width, int height, const std::uint8_t* pixels);

// Uploads a picture's prepared levels whole, as one texture.
TextureName UploadTexturePixels(TextureUploader& uploader, const TexturePixels& pixels);

// Uploads a 32-bit TGA picture (its bytes B, G, R, A in memory) with its mip chain.
TextureName TGAToTexture(TextureUploader& uploader, const TTGAImage& image);

}  // namespace drellion
