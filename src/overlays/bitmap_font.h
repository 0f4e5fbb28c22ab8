// Overlay text cut from the font strip: 66 cells for the codes 32 … 97, upper case only.
#pragma once

#include <string>

#include "render/draw_list.h"
#include "render/matrix.h"

namespace drellion {

// Cell width of the strip in texture coordinates.
inline constexpr float FontCellWidth = 0.015151516f;

// The text in upper case (letters a–z only), as the strip draws it.
std::string OverlayUpperCase(const std::string& text);

// How overlay text meets the frame under it.
struct OverlayStyle {
    DrawBlend Blend = DrawBlend::Replace;
    DrawDepth Depth = DrawDepth::Less;
};

// Adds `text` as one line whose first character begins at x and whose middle line is at y,
// in eye coordinates just inside the near plane, so it always shows in front of the tunnel;
// its texels whose alpha is not above 0.9 are left out.
void AddOverlayText(DrawList& list, TextureName fontTexture, const std::string& text, float x, float y,
                    const Matrix4& projection, const OverlayStyle& style);

}  // namespace drellion
