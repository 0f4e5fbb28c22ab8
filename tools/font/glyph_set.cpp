// Sets the strip's characters in DejaVu Sans Bold and measures their ink against the baseline.
#include "font/glyph_set.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "font/strip_geometry.h"

namespace gen::font {
namespace {

// Measures the ink box (coverage ≥ 128) of a freshly set glyph.
void MeasureInk(ReferenceGlyph& glyph) {
    const CoverageMask& m = glyph.Mask;
    int minX = m.Width, maxX = -1, minY = m.Height, maxY = -1;
    for (int y = 0; y < m.Height; ++y) {
        for (int x = 0; x < m.Width; ++x) {
            if (m.At(x, y) < 128) continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (maxX < 0) throw std::runtime_error("the font has no ink for character " + std::to_string(glyph.Code));
    glyph.InkLeft = static_cast<float>(minX);
    glyph.InkRight = static_cast<float>(maxX + 1);
    glyph.Ascent = static_cast<float>(m.Baseline - minY);
    glyph.Descent = static_cast<float>(maxY + 1 - m.Baseline);
}

}  // namespace

std::vector<ReferenceGlyph> SetReferenceGlyphs() {
    std::vector<ReferenceGlyph> glyphs;
    for (int code = kFirstCode; code < kFirstCode + kCellCount; ++code) {
        if (!HasGlyph(code)) continue;
        ReferenceGlyph glyph;
        glyph.Code = code;
        // FreeType's own antialiasing at this size is fine enough to sample from; the padding
        // keeps bilinear sampling from reading past the ink.
        glyph.Mask = SetText(std::string(1, static_cast<char>(code)), kReferenceEm, 1, 2);
        MeasureInk(glyph);
        glyphs.push_back(std::move(glyph));
    }
    return glyphs;
}

float SampleCoverage(const CoverageMask& mask, float x, float y) {
    const float fx = x - 0.5f;
    const float fy = y - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    const float top = static_cast<float>(mask.At(x0, y0)) * (1 - tx) + static_cast<float>(mask.At(x0 + 1, y0)) * tx;
    const float bottom =
        static_cast<float>(mask.At(x0, y0 + 1)) * (1 - tx) + static_cast<float>(mask.At(x0 + 1, y0 + 1)) * tx;
    return (top * (1 - ty) + bottom * ty) / 255.0f;
}

}  // namespace gen::font
