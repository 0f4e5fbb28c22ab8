// The uploaded tunnel textures by 1-based list position, and the font texture.
#pragma once

#include <vector>

#include "images/texture_name.h"

namespace drellion {

// The texture list the tunnel draws from.
struct TextureList {
    int Texture_Count = 0;
    std::vector<TextureName> Texture_Ids;  // index 0 unused: positions are 1-based
    std::vector<bool> Uploaded;            // by position: the texture is whole on the GPU
    TextureName Font_Texture = 0;

    // The texture of list position p (1 … Texture_Count).
    TextureName Id(int p) const { return Texture_Ids.at(static_cast<std::size_t>(p)); }
    // True when position p's texture can be drawn; pictures arrive while the show runs.
    bool IsUploaded(int p) const {
        return p >= 1 && static_cast<std::size_t>(p) < Uploaded.size() && Uploaded[static_cast<std::size_t>(p)];
    }
    // Appends a texture that is uploaded whole, at the next position.
    void Append(TextureName name) {
        if (Texture_Ids.empty()) Texture_Ids.push_back(0);
        Uploaded.resize(Texture_Ids.size(), false);
        Texture_Ids.push_back(name);
        Uploaded.push_back(true);
        Texture_Count = static_cast<int>(Texture_Ids.size()) - 1;
    }
};

}  // namespace drellion
