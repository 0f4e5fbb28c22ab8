// An opaque 24-bit picture in memory: the form decoded JPEGs and TGA bitmaps take.
#pragma once

#include <cstdint>
#include <vector>

namespace drellion {

// The widest and tallest picture a decoder accepts: larger ones are refused before anything
// is allocated for their pixels (the saver's own are at most 1024 on a side).
inline constexpr int MaxPictureSide = 8192;

// RGB bytes, rows top first, no padding.
struct RgbPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    // The red byte of pixel (x, y), y counted from the top.
    std::uint8_t* At(int x, int y) { return Pixels.data() + (static_cast<std::size_t>(y) * Width + x) * 3; }
    const std::uint8_t* At(int x, int y) const {
        return Pixels.data() + (static_cast<std::size_t>(y) * Width + x) * 3;
    }
};

}  // namespace drellion
