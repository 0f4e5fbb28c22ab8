// The tunnel in immediate-mode OpenGL: 38 bands of 12 quads per layer.
#include "tunnel/tunnel_drawing.h"

#include "display/gl_api.h"

namespace drellion {
namespace {

// Draws the bands of one layer with the bound texture; `shade` darkens the deepest bands.
void Draw_Tunnel_Bands(const TunnelState& state, const TunnelGrid& grid, bool shade) {
    for (int n = 0; n < TunnelBands; ++n) {
        const BandCoords t = BandTexCoords(state, n);
        if (shade) {
            const float d = BandShade(n);
            glColor3f(d, d, d);
        }
        if (state.FadeIN_Tint_On) glColor3ub(state.FadeIN_Red, state.FadeIN_Green, state.FadeIN_Blue);
        glBegin(GL_QUADS);
        for (int k = 0; k < TunnelSegments; ++k) {
            const GridVertex& a = grid[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)];
            const GridVertex& b = grid[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(n)];
            const GridVertex& c = grid[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(n + 1)];
            const GridVertex& d = grid[static_cast<std::size_t>(k)][static_cast<std::size_t>(n + 1)];
            glTexCoord2f(SegmentS(k), t.T0);
            glVertex3f(a.X, a.Y, a.Z);
            glTexCoord2f(SegmentS(k + 1), t.T0);
            glVertex3f(b.X, b.Y, b.Z);
            glTexCoord2f(SegmentS(k + 1), t.T1);
            glVertex3f(c.X, c.Y, c.Z);
            glTexCoord2f(SegmentS(k), t.T1);
            glVertex3f(d.X, d.Y, d.Z);
        }
        glEnd();
    }
}

// Draws one layer with its texture and alpha.
void DrawLayer(const TunnelState& state, const TunnelGrid& grid, TextureName texture, float alpha) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Outside a cross-fade every band is drawn with alpha 1, where blending changes no pixel:
    // leaving it off saves a read of the frame buffer per pixel.
    if (state.Blend_Idle) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
    }
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    Draw_Tunnel_Bands(state, grid, state.Blend_Idle);
}

}  // namespace

void Draw_Tunnel(const TunnelState& state, TunnelGrid& grid) {
    glPushMatrix();
    glEnable(GL_DEPTH_TEST);
    // The second layer of a cross-fade lies at exactly the same depths.
    glDepthFunc(state.Blend_Idle ? GL_LESS : GL_LEQUAL);
    glTranslatef(0.0f, 0.0f, TunnelDepthOffset);
    Build_Tunnel_Grid(state, grid);
    if (state.Layer_A_On) DrawLayer(state, grid, state.Texture_A, state.Blend_Factor);
    if (state.Layer_B_On) DrawLayer(state, grid, state.Texture_B, 1.0f - state.Blend_Factor);
    if (state.Blend_Idle) glDisable(GL_BLEND);
    glPopMatrix();
}

}  // namespace drellion
