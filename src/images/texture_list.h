// The uploaded tunnel textures by 1-based list position, and the font texture.
#pragma once

#include <vector>

#include "images/texture_name.h"

namespace drellion {

// The texture list the tunnel draws from.
struct TextureList {
    int Texture_Count = 0;
    std::vector<TextureName> Texture_Ids;  // index 0 unused: positions are 1-based
    TextureName Font_Texture = 0;

    // The texture of list position p (1 … Texture_Count).
    TextureName Id(int p) const { return Texture_Ids.at(static_cast<std::size_t>(p)); }
};

}  // namespace drellion
