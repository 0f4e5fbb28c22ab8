// A TextureUploader that keeps what it was given: each texture's levels as uploaded rows.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "images/texture_stream.h"

namespace drellion::test {

class RecordingUploader final : public TextureUploader {
public:
    struct Texture {
        int Width = 0, Height = 0;
        std::vector<std::vector<std::uint8_t>> Levels;  // filled as rows arrive
        std::vector<int> RowsDone;                      // per level: rows uploaded so far, in order
        bool OutOfOrder = false;                        // a row range did not follow the last one
    };

    TextureName Allocate(int width, int height, int levels) override {
        const TextureName name = next_++;
        Texture& texture = Textures[name];
        texture.Width = width;
        texture.Height = height;
        texture.Levels.resize(static_cast<std::size_t>(levels));
        texture.RowsDone.assign(static_cast<std::size_t>(levels), 0);
        return name;
    }

    void UploadRows(TextureName name, int level, int row, int width, int rows, const std::uint8_t* pixels) override {
        Texture& texture = Textures.at(name);
        const auto l = static_cast<std::size_t>(level);
        if (texture.RowsDone[l] != row) texture.OutOfOrder = true;
        texture.Levels[l].insert(texture.Levels[l].end(), pixels, pixels + static_cast<std::size_t>(width) * rows * 4);
        texture.RowsDone[l] += rows;
        Bytes += static_cast<std::size_t>(width) * rows * 4;
    }

    std::map<TextureName, Texture> Textures;
    std::size_t Bytes = 0;  // every byte uploaded so far

private:
    TextureName next_ = 501;
};

}  // namespace drellion::test
