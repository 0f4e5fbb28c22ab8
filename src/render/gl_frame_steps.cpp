// The steps both back ends share.
#include "render/gl_frame_steps.h"

namespace drellion {

void ApplyViewport(const GlFunctions& gl, const DrawRect& area) {
    // glViewport rejects a negative size and would keep the previous viewport, so heights below
    // zero become 1 as well.
    gl.Viewport(area.X, area.Y, area.Width, area.Height > 0 ? area.Height : 1);
}

void ApplyClear(const GlFunctions& gl, const DrawCommand& command) {
    gl.ClearColor(command.Colour.R, command.Colour.G, command.Colour.B, command.Colour.A);
    gl.Clear(GL_COLOR_BUFFER_BIT | (command.ClearDepth ? GL_DEPTH_BUFFER_BIT : 0));
}

// Any value other than LessOrEqual gets GL_LESS.
GLenum DepthFunction(DrawDepth depth) {
    return depth == DrawDepth::LessOrEqual ? GL_LEQUAL : GL_LESS;
}

std::vector<std::uint8_t> ReadFramePixels(const GlFunctions& gl, const DrawRect& area) {
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(area.Width) * static_cast<std::size_t>(area.Height) * 4);
    // Alignment 1 packs rows of exactly Width × 4 bytes, as the vector is sized; a leftover 8
    // would pad odd widths and write past its end.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(area.X, area.Y, area.Width, area.Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace drellion
