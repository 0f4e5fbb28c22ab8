// Text set with FreeType in DejaVu Sans Bold, as coverage masks that pictures composite.
#pragma once

#include <string>
#include <vector>

#include "image.h"

namespace gen {

// An 8-bit coverage mask (0 = outside the letters, 255 = inside), top row first.
struct CoverageMask {
    int Width = 0;
    int Height = 0;
    int Baseline = 0;  // row of the baseline, from the top
    std::vector<std::uint8_t> Values;

    // Coverage at (x, y); 0 outside the mask.
    std::uint8_t At(int x, int y) const {
        if (x < 0 || y < 0 || x >= Width || y >= Height) return 0;
        return Values[static_cast<std::size_t>(y) * Width + x];
    }
};

// Path of the bold sans face from Debian's fonts-dejavu-core.
const char* BoldFontPath();

// Sets `text` at `pixelHeight` (the em size in pixels) with `supersample` times the
// resolution and averages back down, so edges are smooth; the mask is cropped to the ink
// plus `padding` pixels on every side.
CoverageMask SetText(const std::string& text, float pixelHeight, int supersample = 4, int padding = 0);

// The mask grown by `radius` pixels (a round dilation of coverage), for dark outlines.
CoverageMask Dilate(const CoverageMask& mask, float radius);

// Paints `color` through `mask` onto the picture with the mask's top-left at (left, top),
// blending by coverage times `opacity`.
void PaintMask(RgbImage& image, const CoverageMask& mask, int left, int top, Color color, float opacity = 1.0f);

// Letters `text` with a bright face and a dark outline of `outline` pixels at (left, top).
void LetterOutlined(RgbImage& image, const std::string& text, float pixelHeight, int left, int top,
                    Color face, Color edge, float outline);

}  // namespace gen
