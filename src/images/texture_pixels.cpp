// Building a picture's RGBA mip chain in memory.
#include "images/texture_pixels.h"

#include "images/mirror_tile.h"
#include "images/texture_upload.h"

namespace drellion {

// Builds the mip levels of one picture in memory and tells the size of each. Level sizes are not
// stored: shifting Width and Height right by the level number, with 1 as the floor, matches the
// repeated rounded-down halving in HalveMipLevel, so a side of 5 gives 2, then 1.
int TexturePixels::LevelWidth(int level) const {
    const int w = Width >> level;
    return w > 0 ? w : 1;
}

int TexturePixels::LevelHeight(int level) const {
    const int h = Height >> level;
    return h > 0 ? h : 1;
}

std::size_t TexturePixels::Bytes() const {
    std::size_t total = 0;
    for (const std::vector<std::uint8_t>& level : Levels) total += level.size();
    return total;
}

TexturePixels PrepareTexturePixels(const RgbPicture& picture, int position) {
    TexturePixels pixels;
    pixels.Position = position;
    pixels.Width = picture.Width;
    pixels.Height = picture.Height;
    std::vector<std::uint8_t> base(static_cast<std::size_t>(picture.Width) * picture.Height * 4);
    BitmapToRGBABytes(picture, base.data());
    const auto levels = static_cast<std::size_t>(MipLevelCount(picture.Width, picture.Height));
    pixels.Levels.reserve(levels);
    pixels.Levels.push_back(std::move(base));
    while (pixels.Levels.size() < levels) {
        const int level = static_cast<int>(pixels.Levels.size()) - 1;
        // The new level is finished before push_back adds it, so the pointer into the last level
        // stays valid while it is read.
        pixels.Levels.push_back(
            HalveMipLevel(pixels.LevelWidth(level), pixels.LevelHeight(level), pixels.Levels.back().data()));
    }
    return pixels;
}

}  // namespace drellion
