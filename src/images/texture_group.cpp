// Loading one group of tunnel pictures.
#include "images/texture_group.h"

#include "images/jpeg_decode.h"
#include "images/mirror_tile.h"
#include "resources/find_resource.h"

namespace drellion {

std::string TextureResourceName(const std::string& prefix, int number) {
    return prefix + (number <= 9 ? "0" : "") + std::to_string(number);
}

PictureRange TextureGroupRange(int textureGroup) {
    switch (textureGroup) {
    case 1: return {1, 11};
    case 2: return {12, 23};
    default: return {24, 33};
    }
}

void LoadTextureGroup(int textureGroup, const std::function<bool(RgbPicture&&)>& take,
                      const std::function<bool()>& stopped) {
    const PictureRange range = TextureGroupRange(textureGroup);
    for (int n = range.First; n <= range.Last; ++n) {
        if (stopped && stopped()) break;
        RgbPicture picture = DecodeJpeg(FindResource(TextureResourceName("Texx_", n), "JPEG"));
        if (stopped && stopped()) break;
        if (!take(MirrorTile(picture))) break;
    }
}

}  // namespace drellion
