// Mirror tiling in memory and the RGBA upload buffer.
#include "images/mirror_tile.h"

#include <algorithm>

namespace drellion {

// Reads from `picture` and writes to the copy, so no row is overwritten before it has been read.
RgbPicture FlipVertical(const RgbPicture& picture) {
    RgbPicture out = picture;
    const std::size_t stride = static_cast<std::size_t>(picture.Width) * 3;
    for (int y = 0; y < picture.Height; ++y) {
        std::copy_n(picture.At(0, y), stride, out.At(0, picture.Height - 1 - y));
    }
    return out;
}

RgbPicture FlipHorizontal(const RgbPicture& picture) {
    RgbPicture out = picture;
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) std::copy_n(picture.At(picture.Width - 1 - x, y), 3, out.At(x, y));
    }
    return out;
}

// The original sits top left, its mirror image to the right, and both upside down below. A row A B
// becomes A B B A, so neighbouring edges match inside the tile and where it repeats.
RgbPicture MirrorTile(const RgbPicture& picture) {
    const int w = picture.Width;
    const int h = picture.Height;
    if (w >= 2 && h >= 2) {
        // A pure white pixel in the second row, second from the right, returns the picture
        // untiled, so callers must take the size from the result and not assume it doubled.
        const std::uint8_t* corner = picture.At(w - 2, 1);
        if (corner[0] == 255 && corner[1] == 255 && corner[2] == 255) return picture;
    }
    const RgbPicture below = FlipVertical(picture);
    RgbPicture tiled;
    tiled.Width = 2 * w;
    tiled.Height = 2 * h;
    tiled.Pixels.resize(static_cast<std::size_t>(tiled.Width) * tiled.Height * 3);
    const std::size_t stride = static_cast<std::size_t>(w) * 3;
    for (int y = 0; y < 2 * h; ++y) {
        const std::uint8_t* source = y < h ? picture.At(0, y) : below.At(0, y - h);
        std::copy_n(source, stride, tiled.At(0, y));
        for (int x = 0; x < w; ++x) std::copy_n(source + static_cast<std::size_t>(w - 1 - x) * 3, 3, tiled.At(w + x, y));
    }
    return tiled;
}

// Writes the bottom row first, the order in which OpenGL takes texture rows. `out` must have room
// for width × height × 4 bytes, as nothing here checks it.
void BitmapToRGBABytes(const RgbPicture& picture, std::uint8_t* out) {
    for (int row = picture.Height - 1; row >= 0; --row) {
        const std::uint8_t* in = picture.At(0, row);
        for (int x = 0; x < picture.Width; ++x, in += 3, out += 4) {
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = 255;
        }
    }
}

// Sizes the buffer to one element per pixel before the bytes are written through its data pointer.
void BitmapToRGBA(const RgbPicture& picture, TTarnwickLongWord& out) {
    out.resize(static_cast<std::size_t>(picture.Width) * picture.Height);
    BitmapToRGBABytes(picture, reinterpret_cast<std::uint8_t*>(out.data()));
}

}  // namespace drellion
