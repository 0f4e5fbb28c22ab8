// Makes tga/fontlines.tga: white bold glyphs with a dark outline, binary alpha, one per strip cell.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/image_writers.h"
#include "font/distance_transform.h"
#include "font/glyph_set.h"
#include "font/strip_geometry.h"
#include "generators.h"

namespace gen {
namespace font {
namespace {

// Every strip pixel is decided from kSupersample × kSupersample samples.
constexpr int kSupersample = 8;
// Width of the dark outline around the white face, in strip pixels.
constexpr float kOutline = 2.0f;
// The smooth shape may reach this far into a pixel that must stay clear: it stays under the 50 % cut.
constexpr float kSlack = 0.35f;
// Rows the face itself may fill: the ink rows less the outline, plus the slack.
constexpr float kBandTop = static_cast<float>(kFirstInkRow) - kSlack + kOutline;
constexpr float kBandBottom = static_cast<float>(kLastInkRow + 1) + kSlack - kOutline;

constexpr std::uint8_t kFace[3] = {255, 255, 255};
constexpr std::uint8_t kEdge[3] = {14, 14, 20};

// The em size and baseline every glyph shares, in strip pixels.
struct LineMetrics {
    float Em = 0;
    float Baseline = 0;
};

// Where a glyph lands: strip pixels per mask pixel across, above and below the baseline, and
// the strip x its ink box is centred on.
struct Placement {
    float ScaleX = 0, ScaleAbove = 0, ScaleBelow = 0;
    float CentreX = 0;
};

// The largest em at which the tallest digit or capital and the deepest ordinary tail (comma, Q)
// share the band; J's hook is the one tail that gets squeezed instead of shrinking everything.
LineMetrics ChooseLineMetrics(const std::vector<ReferenceGlyph>& glyphs) {
    float ascent = 0, descent = 0;
    for (const ReferenceGlyph& g : glyphs) {
        if (std::isdigit(g.Code) != 0 || std::isupper(g.Code) != 0) ascent = std::max(ascent, g.Ascent);
        if (g.Code == ',' || g.Code == 'Q') descent = std::max(descent, g.Descent);
    }
    LineMetrics line;
    line.Em = (kBandBottom - kBandTop) / (ascent + descent) * kReferenceEm;
    line.Baseline = kBandTop + ascent * line.Em / kReferenceEm;
    return line;
}

// Fits one glyph into its cell: centred, on the common baseline, squeezed only where it would not
// fit (W across, the top of the parentheses, J's hook), each side of the baseline on its own.
Placement PlaceGlyph(const ReferenceGlyph& g, const LineMetrics& line, int cell) {
    const float scale = line.Em / kReferenceEm;
    const ColumnRange columns = InkColumns(cell);
    const float bandLeft = static_cast<float>(columns.First) - kSlack + kOutline;
    const float bandRight = static_cast<float>(columns.Last + 1) + kSlack - kOutline;
    const float inkWidth = g.InkRight - g.InkLeft;

    Placement p;
    p.ScaleX = std::min(scale, (bandRight - bandLeft) / inkWidth);
    p.ScaleAbove = p.ScaleBelow = scale;
    if (g.Ascent > 0) p.ScaleAbove = std::min(scale, (line.Baseline - kBandTop) / g.Ascent);
    if (g.Descent > 0) p.ScaleBelow = std::min(scale, (kBandBottom - line.Baseline) / g.Descent);
    const float half = inkWidth * p.ScaleX / 2;
    const auto centre = static_cast<float>((CellLeft(cell) + CellRight(cell)) / 2);
    p.CentreX = std::clamp(centre, bandLeft + half, bandRight - half);
    return p;
}

// Marks the samples of the fine grid that fall inside the glyph's face.
void RasterizeGlyph(const ReferenceGlyph& g, const Placement& p, const LineMetrics& line, int cell,
                    std::vector<std::uint8_t>& ink, int gridWidth) {
    const int first = static_cast<int>(CellLeft(cell) * kSupersample);
    const int last = std::min(gridWidth, static_cast<int>(CellRight(cell) * kSupersample) + 1);
    const float maskCentreX = (g.InkLeft + g.InkRight) / 2;
    const float baseline = static_cast<float>(g.Mask.Baseline);
    for (int sy = 0; sy < kStripHeight * kSupersample; ++sy) {
        const float y = (static_cast<float>(sy) + 0.5f) / kSupersample;
        const float maskY = baseline + (y - line.Baseline) / (y < line.Baseline ? p.ScaleAbove : p.ScaleBelow);
        for (int sx = first; sx < last; ++sx) {
            const float x = (static_cast<float>(sx) + 0.5f) / kSupersample;
            const float maskX = maskCentreX + (x - p.CentreX) / p.ScaleX;
            if (SampleCoverage(g.Mask, maskX, maskY) >= 0.5f) {
                ink[static_cast<std::size_t>(sy) * gridWidth + sx] = 1;
            }
        }
    }
}

// Reduces the fine grid to strip pixels: opaque where face plus outline cover at least half the
// pixel, shaded from outline to face by the face's share; clear pixels carry the outline colour.
RgbaImage Downsample(const std::vector<std::uint8_t>& ink, const std::vector<float>& distance, int gridWidth) {
    const float reach = kOutline * kSupersample;
    RgbaImage strip(kStripWidth, kStripHeight);
    for (int y = 0; y < kStripHeight; ++y) {
        for (int x = 0; x < kStripWidth; ++x) {
            int face = 0, shape = 0;
            for (int dy = 0; dy < kSupersample; ++dy) {
                for (int dx = 0; dx < kSupersample; ++dx) {
                    const std::size_t i = static_cast<std::size_t>(y * kSupersample + dy) * gridWidth +
                                          static_cast<std::size_t>(x * kSupersample + dx);
                    face += ink[i];
                    shape += distance[i] <= reach * reach ? 1 : 0;
                }
            }
            std::uint8_t* px = strip.At(x, y);
            const bool opaque = 2 * shape >= kSupersample * kSupersample;
            // The face's share, steepened so the face edge stays crisp against the outline.
            const float share = opaque ? static_cast<float>(face) / static_cast<float>(shape) : 0.0f;
            const float t = std::clamp((share - 0.2f) / 0.6f, 0.0f, 1.0f);
            for (int c = 0; c < 3; ++c) {
                px[c] = ToByte((kEdge[c] + (kFace[c] - kEdge[c]) * t) / 255.0f);
            }
            px[3] = opaque ? 255 : 0;
        }
    }
    return strip;
}

// Refuses a strip in which a glyph cell is empty or any opaque pixel sits in a cell's clear border.
void CheckStrip(const RgbaImage& strip) {
    int opaqueTotal = 0;
    for (int y = 0; y < strip.Height; ++y) {
        for (int x = 0; x < strip.Width; ++x) opaqueTotal += strip.At(x, y)[3] != 0 ? 1 : 0;
    }
    int opaqueInside = 0;
    for (int cell = 0; cell < kCellCount; ++cell) {
        const ColumnRange columns = InkColumns(cell);
        int count = 0;
        for (int y = kFirstInkRow; y <= kLastInkRow; ++y) {
            for (int x = columns.First; x <= columns.Last; ++x) count += strip.At(x, y)[3] != 0 ? 1 : 0;
        }
        if ((count > 0) != HasGlyph(kFirstCode + cell)) {
            throw std::runtime_error("font strip cell " + std::to_string(cell) + " has the wrong ink");
        }
        opaqueInside += count;
    }
    if (opaqueInside != opaqueTotal) throw std::runtime_error("font strip glyphs reach into a cell border");
}

// Builds the whole strip picture.
RgbaImage BuildStrip() {
    const std::vector<ReferenceGlyph> glyphs = SetReferenceGlyphs();
    const LineMetrics line = ChooseLineMetrics(glyphs);
    const int gridWidth = kStripWidth * kSupersample;
    const int gridHeight = kStripHeight * kSupersample;
    std::vector<std::uint8_t> ink(static_cast<std::size_t>(gridWidth) * gridHeight, 0);
    for (const ReferenceGlyph& g : glyphs) {
        const int cell = g.Code - kFirstCode;
        RasterizeGlyph(g, PlaceGlyph(g, line, cell), line, cell, ink, gridWidth);
    }
    const RgbaImage strip = Downsample(ink, SquaredDistanceToInk(ink, gridWidth, gridHeight), gridWidth);
    CheckStrip(strip);
    return strip;
}

}  // namespace
}  // namespace font

void GenerateFontStrip(const std::filesystem::path& resources) {
    WriteTga32(resources / "tga" / "fontlines.tga", font::BuildStrip());
}

}  // namespace gen
