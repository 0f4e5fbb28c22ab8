// In-memory pictures of the generator: 8-bit channels, rows top first.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace gen {

// A picture with `Channels` interleaved 8-bit channels (3 = RGB, 4 = RGBA), top row first.
template <int Channels>
struct Image {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;

    Image() = default;
    // A picture of the given size, every channel zero.
    Image(int width, int height)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height * Channels, 0) {}

    // The first channel of pixel (x, y); x and y must lie inside.
    std::uint8_t* At(int x, int y) {
        return Pixels.data() + (static_cast<std::size_t>(y) * Width + x) * Channels;
    }
    // The first channel of pixel (x, y), read-only.
    const std::uint8_t* At(int x, int y) const {
        return Pixels.data() + (static_cast<std::size_t>(y) * Width + x) * Channels;
    }
};

using RgbImage = Image<3>;
using RgbaImage = Image<4>;

// A colour with channels in 0..1, used while composing pictures.
struct Color {
    float R = 0, G = 0, B = 0;
};

// Converts a 0..1 channel to a byte, clamped and rounded.
inline std::uint8_t ToByte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// A float RGB canvas (0..1 per channel) turned into an 8-bit picture.
inline RgbImage ToRgb(int width, int height, const std::vector<Color>& canvas) {
    RgbImage out(width, height);
    for (std::size_t i = 0; i < canvas.size(); ++i) {
        out.Pixels[i * 3 + 0] = ToByte(canvas[i].R);
        out.Pixels[i * 3 + 1] = ToByte(canvas[i].G);
        out.Pixels[i * 3 + 2] = ToByte(canvas[i].B);
    }
    return out;
}

}  // namespace gen
