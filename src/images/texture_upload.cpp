// Mip chains built in memory, so pictures keep their own size, and their upload level by level.
#include "images/texture_upload.h"

#include <utility>

namespace drellion {

// Makes mip chains by repeated halving and sends textures to an uploader level by level.
// BuildTexture computes the chain while uploading it, whereas UploadTexturePixels sends levels
// that already exist. MipLevelCount and ForEachMipLevel halve by the same rule, so the room
// allocated matches the levels visited. TGAToTexture only reorders the colour bytes and goes on
// through BuildTexture.
std::vector<std::uint8_t> HalveMipLevel(int width, int height, const std::uint8_t* src) {
    const int nw = width > 1 ? width / 2 : 1;
    const int nh = height > 1 ? height / 2 : 1;
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y) {
        // A side of 1 has no second row to average, so both samples use row 0. An odd side loses
        // its last row: a height of 5 gives 2 rows, made from source rows 0 to 3.
        const int y0 = height > 1 ? 2 * y : 0;
        const int y1 = height > 1 ? 2 * y + 1 : 0;
        const std::uint8_t* row0 = src + static_cast<std::size_t>(y0) * width * 4;
        const std::uint8_t* row1 = src + static_cast<std::size_t>(y1) * width * 4;
        std::uint8_t* out = dst.data() + static_cast<std::size_t>(y) * nw * 4;
        for (int x = 0; x < nw; ++x) {
            const std::size_t x0 = static_cast<std::size_t>(width > 1 ? 2 * x : 0) * 4;
            const std::size_t x1 = static_cast<std::size_t>(width > 1 ? 2 * x + 1 : 0) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                // Adding 2 before dividing by 4 rounds to nearest: 1, 2, 2, 2 sum to 7, and 9 / 4
                // gives 2 where 7 / 4 would give 1.
                out[static_cast<std::size_t>(x) * 4 + c] =
                    static_cast<std::uint8_t>((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
            }
        }
    }
    return dst;
}

void ForEachMipLevel(int width, int height, const std::uint8_t* pixels, const MipLevelVisitor& visit) {
    visit(0, width, height, pixels);
    // Each smaller level is made from the one before; only two levels are held at a time.
    std::vector<std::uint8_t> level;
    const std::uint8_t* previous = pixels;
    int index = 0;
    for (int w = width, h = height; w > 1 || h > 1;) {
        std::vector<std::uint8_t> next = HalveMipLevel(w, h, previous);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        visit(++index, w, h, next.data());
        // The older level is freed here, after `next` was made from it. A visitor must therefore
        // copy what it wants to keep beyond its call.
        level = std::move(next);
        previous = level.data();
    }
}

int MipLevelCount(int width, int height) {
    int levels = 1;
    // The longer side decides: 768 × 1024 needs ten halvings to bring 1024 down to 1, so it has 11
    // levels.
    for (int w = width, h = height; w > 1 || h > 1; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) ++levels;
    return levels;
}

TextureName BuildTexture(TextureUploader& uploader, int width, int height, const std::uint8_t* pixels) {
    const TextureName name = uploader.Allocate(width, height, MipLevelCount(width, height));
    ForEachMipLevel(width, height, pixels, [&](int level, int w, int h, const std::uint8_t* data) {
        uploader.UploadRows(name, level, 0, w, h, data);
    });
    return name;
}

TextureName UploadTexturePixels(TextureUploader& uploader, const TexturePixels& pixels) {
    // The count comes from the levels held, so they must all still be in memory; TextureStream
    // empties each one as it finishes it.
    const auto levels = static_cast<int>(pixels.Levels.size());
    const TextureName name = uploader.Allocate(pixels.Width, pixels.Height, levels);
    for (int level = 0; level < levels; ++level) {
        uploader.UploadRows(name, level, 0, pixels.LevelWidth(level), pixels.LevelHeight(level),
                            pixels.Levels[static_cast<std::size_t>(level)].data());
    }
    return name;
}

TextureName TGAToTexture(TextureUploader& uploader, const TTGAImage& image) {
    // The picture lies in memory as B, G, R, A; every back end takes R, G, B, A.
    std::vector<std::uint8_t> rgba(image.PixelData().begin(), image.PixelData().end());
    // Swapping bytes 0 and 2 turns B, G, R, A into R, G, B, A in a copy, leaving the image as it
    // was. Rows need no flip, since ReadFromStream already stores them bottom first.
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
    return BuildTexture(uploader, image.Header().Width, image.Header().Height, rgba.data());
}

}  // namespace drellion
