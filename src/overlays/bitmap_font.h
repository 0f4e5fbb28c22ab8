// Overlay text cut from the font strip: 66 cells for the codes 32 … 97, upper case only.
#pragma once

#include <string>

#include "images/texture_name.h"

namespace drellion {

// Cell width of the strip in texture coordinates.
inline constexpr float FontCellWidth = 0.015151516f;

// The text in upper case (letters a–z only), as the strip draws it.
std::string OverlayUpperCase(const std::string& text);

// Draws `text` as one line whose first character begins at x and whose middle line is at y,
// in eye coordinates just inside the near plane, so it always shows in front of the tunnel.
void DrawOverlayText(TextureName fontTexture, const std::string& text, float x, float y);

}  // namespace drellion
