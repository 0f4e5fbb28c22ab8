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
};
PictureRange TextureGroupRange(int textureGroup);

// Decodes the group's pictures one by one and hands each, mirror-tiled, to `take`, which
// returns false to stop early. `stopped`, when given, is asked before each decoding and each
// tiling, so that a stop waits for one of them at most. Only one picture is held at a time.
void LoadTextureGroup(int textureGroup, const std::function<bool(RgbPicture&&)>& take,
                      const std::function<bool()>& stopped = nullptr);

}  // namespace drellion
