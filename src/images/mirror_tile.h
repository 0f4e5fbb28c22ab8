// Seamless tunnel textures: a picture tiled with its three mirror images, and the RGBA
// upload buffer built from a picture.
#pragma once

#include <cstdint>
#include <vector>

#include "images/rgb_picture.h"

namespace drellion {

// A W × H picture becomes 2W × 2H: itself top left, its horizontal mirror top right, its
// vertical mirror bottom left and its double mirror bottom right, so opposite edges match.
// A picture whose pixel at column W − 2, row 1 is pure white stays as it is.
RgbPicture MirrorTile(const RgbPicture& picture);

// The picture's rows reversed.
RgbPicture FlipVertical(const RgbPicture& picture);

// Every row of the picture mirrored.
RgbPicture FlipHorizontal(const RgbPicture& picture);

// One 32-bit word per pixel, bottom row first, bytes red, green, blue, 255 in memory order:
// what a GL_RGBA upload takes.
using TTarnwickLongWord = std::vector<std::uint32_t>;
void BitmapToRGBA(const RgbPicture& picture, TTarnwickLongWord& out);

// The same bytes written to `out`, which holds width × height × 4 bytes.
void BitmapToRGBABytes(const RgbPicture& picture, std::uint8_t* out);

}  // namespace drellion
