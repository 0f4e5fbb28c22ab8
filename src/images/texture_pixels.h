// A picture made ready for the GPU off the main thread: RGBA bytes with its whole mip chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "images/rgb_picture.h"

namespace drellion {

// One tunnel picture's texture levels, level 0 at the picture's own size; each level's rows
// bottom first, bytes red, green, blue, 255: what a GL_RGBA upload takes.
struct TexturePixels {
    int Position = 0;  // 1-based position in the show's texture list
    int Width = 0;
    int Height = 0;
    std::vector<std::vector<std::uint8_t>> Levels;

    // Width and height of level `level`.
    int LevelWidth(int level) const;
    int LevelHeight(int level) const;
    // Bytes of every level together.
    std::size_t Bytes() const;
};

// The levels of a (tiled) picture for list position `position`.
TexturePixels PrepareTexturePixels(const RgbPicture& picture, int position);

}  // namespace drellion
