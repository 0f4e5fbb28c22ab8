// Turning decoded pictures into mipmapped GL textures, and the first texture pair.
#pragma once

#include <cstdint>
#include <vector>

#include "images/rgb_picture.h"
#include "images/texture_list.h"
#include "images/tga_image.h"
#include "tunnel/random_source.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// The mip chain of a 4-byte-per-pixel picture, level 0 first, each level half the size of
// the one before (rounded down, at least 1), averaged over 2 × 2 blocks.
std::vector<std::vector<std::uint8_t>> BuildMipChain(int width, int height, const std::uint8_t* pixels);

// Uploads 4-byte pixels (bottom row first) at their own size with the full mip chain, as
// an RGBA texture; `format` says how the bytes are ordered (GL_RGBA or GL_BGRA).
TextureName BuildTexture(int width, int height, unsigned format, const std::uint8_t* pixels);

// Uploads a 32-bit TGA picture as it lies in memory (B, G, R, A: GL_BGRA).
TextureName TGAToTexture(const TTGAImage& image);

// Slot A shows a random entry other than the last; slot B holds the entry after it.
void ChooseFirstPair(TunnelState& tunnel, const TextureList& textures, RandomSource& random);

}  // namespace drellion
