// The loading screen stretched and keyed straight into a window system's pixel words, with
// integer weights, each source row stretched across once.
#include "images/loader_pixels.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace drellion {
namespace {

// One channel's place in a pixel word.
struct ChannelPlace {
    int Shift = 0;  // to the mask's lowest bit, and up to its top bit where it is wider than 8
    int Drop = 0;   // low bits of the 8-bit value that do not fit in a narrower mask
};

// Where a mask puts its channel.
ChannelPlace PlaceOf(std::uint32_t mask) {
    if (mask == 0) return {0, 8};
    const int bits = std::popcount(mask);
    return {std::countr_zero(mask) + std::max(bits - 8, 0), std::max(8 - bits, 0)};
}

// Packs one colour into a pixel word.
class Packer {
public:
    explicit Packer(const PixelMasks& masks)
        : masks_(masks), red_(PlaceOf(masks.Red)), green_(PlaceOf(masks.Green)), blue_(PlaceOf(masks.Blue)) {}
    // The word of colour (r, g, b).
    std::uint32_t operator()(std::uint32_t r, std::uint32_t g, std::uint32_t b) const {
        return (((r >> red_.Drop) << red_.Shift) & masks_.Red) | (((g >> green_.Drop) << green_.Shift) & masks_.Green) |
               (((b >> blue_.Drop) << blue_.Shift) & masks_.Blue);
    }

private:
    PixelMasks masks_;
    ChannelPlace red_, green_, blue_;
};

// One screen column's or row's two source samples and the weight (0..256) of the second.
struct Sample {
    int First = 0;
    int Second = 0;
    std::uint32_t Weight = 0;
};

// Where each of `count` screen positions samples a source of `size`: the centres lined up as a
// bilinear stretch does, clamped at the edges.
std::vector<Sample> Samples(int count, int size) {
    std::vector<Sample> samples(static_cast<std::size_t>(std::max(count, 0)));
    const float scale = static_cast<float>(size) / static_cast<float>(std::max(count, 1));
    for (int i = 0; i < count; ++i) {
        const float f = std::clamp((static_cast<float>(i) + 0.5f) * scale - 0.5f, 0.0f, static_cast<float>(size - 1));
        Sample& sample = samples[static_cast<std::size_t>(i)];
        sample.First = static_cast<int>(f);
        sample.Second = std::min(sample.First + 1, size - 1);
        sample.Weight = static_cast<std::uint32_t>(std::lround((f - static_cast<float>(sample.First)) * 256.0f));
    }
    return samples;
}

// The row of pixel words `y` of the output.
std::uint32_t* Row(std::uint8_t* pixels, std::size_t strideBytes, int y) {
    return reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::size_t>(y) * strideBytes);
}

// A source row stretched across the output's width: each channel times 256, side by side.
void StretchRow(const std::uint8_t* source, const std::vector<Sample>& columns, std::vector<std::uint32_t>& out) {
    for (std::size_t x = 0; x < columns.size(); ++x) {
        const Sample& column = columns[x];
        const std::uint8_t* a = source + static_cast<std::size_t>(column.First) * 3;
        const std::uint8_t* b = source + static_cast<std::size_t>(column.Second) * 3;
        const std::uint32_t left = 256 - column.Weight;
        for (int c = 0; c < 3; ++c) out[x * 3 + c] = a[c] * left + b[c] * column.Weight;
    }
}

// XRGB8888's packing with its shifts known to the compiler (the common case, some times faster).
struct XrgbPacker {
    std::uint32_t operator()(std::uint32_t r, std::uint32_t g, std::uint32_t b) const {
        return (r << 16) | (g << 8) | b;
    }
};

// The background stretched over the whole output: each source row is stretched across once
// (kept while the output rows use it), and each output row blends two such rows.
template <typename Pack>
void DrawBackground(const RgbPicture& picture, int width, int height, const Pack& pack, std::uint8_t* pixels,
                    std::size_t strideBytes) {
    if (picture.Width <= 0 || picture.Height <= 0) {
        for (int y = 0; y < height; ++y) std::fill_n(Row(pixels, strideBytes, y), width, pack(0, 0, 0));
        return;
    }
    const std::vector<Sample> columns = Samples(width, picture.Width);
    const std::vector<Sample> rows = Samples(height, picture.Height);
    // Two stretched source rows and which source rows they hold (-1: none yet).
    std::vector<std::uint32_t> stretched[2] = {std::vector<std::uint32_t>(static_cast<std::size_t>(width) * 3),
                                               std::vector<std::uint32_t>(static_cast<std::size_t>(width) * 3)};
    int held[2] = {-1, -1};
    const auto rowOf = [&](int sourceRow) -> const std::vector<std::uint32_t>& {
        for (int i = 0; i < 2; ++i) {
            if (held[i] == sourceRow) return stretched[i];
        }
        // The rows go down the picture: the one held longer is the one no longer needed.
        const int slot = held[0] < held[1] ? 0 : 1;
        StretchRow(picture.At(0, sourceRow), columns, stretched[slot]);
        held[slot] = sourceRow;
        return stretched[slot];
    };
    for (int y = 0; y < height; ++y) {
        const Sample& row = rows[static_cast<std::size_t>(y)];
        const std::uint32_t* top = rowOf(row.First).data();
        const std::uint32_t* bottom = rowOf(row.Second).data();
        const std::uint32_t upper = 256 - row.Weight, lower = row.Weight;
        std::uint32_t* out = Row(pixels, strideBytes, y);
        for (int x = 0; x < width; ++x) {
            const std::size_t at = static_cast<std::size_t>(x) * 3;
            out[x] = pack((top[at] * upper + bottom[at] * lower + 32768) >> 16,
                          (top[at + 1] * upper + bottom[at + 1] * lower + 32768) >> 16,
                          (top[at + 2] * upper + bottom[at + 2] * lower + 32768) >> 16);
        }
    }
}

// One corner over the output, pixel for pixel, its bottom-left pixel's colour left out.
void DrawCorner(const LoaderCorner& corner, int width, int height, const Packer& pack, std::uint8_t* pixels,
                std::size_t strideBytes) {
    const RgbPicture& picture = corner.Picture;
    if (picture.Width <= 0 || picture.Height <= 0) return;
    for (int y = 0; y < picture.Height; ++y) {
        const int sy = corner.Top + y;
        if (sy < 0 || sy >= height) continue;
        std::uint32_t* out = Row(pixels, strideBytes, sy);
        for (int x = 0; x < picture.Width; ++x) {
            const int sx = corner.Left + x;
            if (sx < 0 || sx >= width) continue;
            const std::uint8_t* p = picture.At(x, y);
            if (IsKeyColour(picture, p)) continue;
            out[sx] = pack(p[0], p[1], p[2]);
        }
    }
}

}  // namespace

void DrawLoaderPixels(const LoaderScene& scene, int width, int height, const PixelMasks& masks, std::uint8_t* pixels,
                      std::size_t strideBytes) {
    if (width <= 0 || height <= 0 || !pixels) return;
    const Packer pack(masks);
    if (masks.Red == XrgbMasks.Red && masks.Green == XrgbMasks.Green && masks.Blue == XrgbMasks.Blue) {
        DrawBackground(scene.Background, width, height, XrgbPacker(), pixels, strideBytes);
    } else {
        DrawBackground(scene.Background, width, height, pack, pixels, strideBytes);
    }
    for (const LoaderCorner& corner : scene.Corners) DrawCorner(corner, width, height, pack, pixels, strideBytes);
}

}  // namespace drellion
