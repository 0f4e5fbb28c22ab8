// The bitmap font: one textured quad per character, alpha-tested against the strip.
#include "overlays/bitmap_font.h"

namespace drellion {
namespace {

// The glyph quad is 0.08 wide and high; characters advance by 0.08 before scaling.
constexpr float GlyphSize = 0.08f;
// The text is scaled to 0.35 of that.
constexpr float TextScale = 0.35f;
// The text stands this far in front of the eye: a hair beyond the near plane at 1.0, so
// rounding never clips it away.
constexpr float TextDepth = 1.001f;
// Texels whose alpha is not above this are the strip's background.
constexpr float GlyphAlphaAbove = 0.9f;

}  // namespace

std::string OverlayUpperCase(const std::string& text) {
    std::string upper = text;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

void AddOverlayText(DrawList& list, TextureName fontTexture, const std::string& text, float x, float y,
                    const Matrix4& projection, const OverlayStyle& style) {
    if (text.empty()) return;
    const std::string upper = OverlayUpperCase(text);
    const auto first = static_cast<std::uint32_t>(list.Indices.size());
    // Character i's cell ends where the advance of i + 1 glyphs puts it; its quad reaches one
    // glyph back from there and half a glyph above and below the middle line.
    const float z = -TextDepth;
    const float bottom = y - TextScale * GlyphSize / 2.0f;
    const float top = y + TextScale * GlyphSize / 2.0f;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const auto c = static_cast<unsigned char>(upper[i]);
        if (c < 32) continue;
        const float s0 = static_cast<float>(c - 32) * FontCellWidth;
        const float s1 = s0 + FontCellWidth;
        const float right = x + TextScale * GlyphSize * static_cast<float>(i + 1);
        const float left = right - TextScale * GlyphSize;
        list.AddQuad({left, bottom, z, s0, 0.0f, 1, 1, 1, 1}, {right, bottom, z, s1, 0.0f, 1, 1, 1, 1},
                     {right, top, z, s1, 1.0f, 1, 1, 1, 1}, {left, top, z, s0, 1.0f, 1, 1, 1, 1});
    }
    DrawCommand draw;
    draw.Texture = fontTexture;
    draw.Blend = style.Blend;
    draw.Depth = style.Depth;
    draw.AlphaAbove = GlyphAlphaAbove;
    draw.Projection = projection;
    draw.ModelView = IdentityMatrix();
    list.Draw(draw, first);
}

}  // namespace drellion
