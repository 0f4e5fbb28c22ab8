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

// Decodes the group's pictures and mirror-tiles each one; `between` runs after every picture
// (the window system breathes) and returns false to stop early.
std::vector<RgbPicture> LoadTextureGroup(int textureGroup, const std::function<bool()>& between);

}  // namespace drellion
