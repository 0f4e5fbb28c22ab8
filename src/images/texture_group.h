// The three groups of tunnel pictures and their decoding for one run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "images/rgb_picture.h"

namespace drellion {

// The prefix followed by the number in at least two digits: ("Texx_", 9) gives "Texx_09".
std::string TextureResourceName(const std::string& prefix, int number);

// First and last picture number of a group: 1 → 1…11, 2 → 12…23, 3 → 24…33.
struct PictureRange {
    int First, Last;
    int Count() const { return Last - First + 1; }
};
PictureRange TextureGroupRange(int textureGroup);

// The group's list positions (1 … count) in the order the show wants their pictures: the
// pair it opens with, `first` and the one after it (the first after the last), then the
// others in list order.
std::vector<int> PositionsFirstPairFirst(int count, int first);

// Whether the picture at list `position` of the group is there to decode: always in the
// programs that carry their pictures; a browser page fetches them while the show runs.
bool TexturePictureArrived(int textureGroup, int position);

// Decodes the pictures at the group's list `positions` one by one, in that order, and hands
// each, mirror-tiled, with its position to `take`, which returns false to stop early.
// `stopped`, when given, is asked before each decoding and each tiling.
void LoadTexturePictures(int textureGroup, const std::vector<int>& positions,
                         const std::function<bool(int position, RgbPicture&&)>& take,
                         const std::function<bool()>& stopped = nullptr);

// Decodes the group's pictures one by one and hands each, mirror-tiled, to `take`, which
// returns false to stop early. `stopped`, when given, is asked before each decoding and each
// tiling, so that a stop waits for one of them at most. Only one picture is held at a time.
void LoadTextureGroup(int textureGroup, const std::function<bool(RgbPicture&&)>& take,
                      const std::function<bool()>& stopped = nullptr);

}  // namespace drellion
