// The strip's glyphs set once in a large size, with their ink boxes measured against the baseline.
#pragma once

#include <vector>

#include "common/lettering.h"

namespace gen::font {

// One glyph's coverage in the reference size and the extent of its ink (coverage ≥ 50 %).
struct ReferenceGlyph {
    int Code = 0;
    CoverageMask Mask;  // coverage with the baseline at Mask.Baseline
    float InkLeft = 0, InkRight = 0;  // columns of the ink box in the mask, right edge exclusive
    float Ascent = 0, Descent = 0;    // ink above and below the baseline, in mask pixels
};

// Em size, in mask pixels, that reference glyphs are set at.
inline constexpr float kReferenceEm = 256.0f;

// Sets every character the strip carries at the reference size.
std::vector<ReferenceGlyph> SetReferenceGlyphs();

// Coverage of the mask at a continuous point (pixel centres at half-integers), bilinearly blended, 0..1.
float SampleCoverage(const CoverageMask& mask, float x, float y);

}  // namespace gen::font
