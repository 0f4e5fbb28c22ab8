// Loading one group of tunnel pictures.
#include "images/texture_group.h"

#include "images/jpeg_decode.h"
#include "images/mirror_tile.h"
#include "resources/find_resource.h"

namespace drellion {

// Turns a group and its 1-based list positions into numbered JPEG resources, then decodes and
// mirror-tiles them one at a time. TextureGroupRange supplies the offset that both the arrival
// test and the loader add, so both look up the same resource for a position. LoadTextureGroup runs
// that loader over the whole range in list order.
std::string TextureResourceName(const std::string& prefix, int number) {
    return prefix + (number <= 9 ? "0" : "") + std::to_string(number);
}

PictureRange TextureGroupRange(int textureGroup) {
    switch (textureGroup) {
    case 1: return {1, 11};
    case 2: return {12, 23};
    // Whatever is neither 1 nor 2 lands here, so no group number is refused.
    default: return {24, 33};
    }
}

std::vector<int> PositionsFirstPairFirst(int count, int first) {
    std::vector<int> positions;
    if (count < 1) return positions;
    if (first < 1 || first > count) first = 1;
    positions.push_back(first);
    // With count 10 and first 10 the order is 10, 1, 2 … 9; with count 1 the second equals the
    // first and is not pushed again.
    const int second = first < count ? first + 1 : 1;
    if (second != first) positions.push_back(second);
    for (int p = 1; p <= count; ++p) {
        if (p != first && p != second) positions.push_back(p);
    }
    return positions;
}

bool TexturePictureArrived(int textureGroup, int position) {
    // Position 3 of group 2 gives 12 + 3 − 1 = 14, so Texx_14.
    const int number = TextureGroupRange(textureGroup).First + position - 1;
    return !TryFindResource(TextureResourceName("Texx_", number), "JPEG").empty();
}

void LoadTexturePictures(int textureGroup, const std::vector<int>& positions,
                         const std::function<bool(int position, RgbPicture&&)>& take,
                         const std::function<bool()>& stopped) {
    const PictureRange range = TextureGroupRange(textureGroup);
    for (const int position : positions) {
        // Calling an empty std::function throws, hence the test before asking.
        if (stopped && stopped()) break;
        const int number = range.First + position - 1;
        RgbPicture picture = DecodeJpeg(FindResource(TextureResourceName("Texx_", number), "JPEG"));
        if (stopped && stopped()) break;
        if (!take(position, MirrorTile(picture))) break;
    }
}

void LoadTextureGroup(int textureGroup, const std::function<bool(RgbPicture&&)>& take,
                      const std::function<bool()>& stopped) {
    const PictureRange range = TextureGroupRange(textureGroup);
    std::vector<int> positions;
    for (int p = 1; p <= range.Last - range.First + 1; ++p) positions.push_back(p);
    LoadTexturePictures(
        textureGroup, positions, [&take](int, RgbPicture&& picture) { return take(std::move(picture)); }, stopped);
}

}  // namespace drellion
