// The tunnel in immediate-mode OpenGL: 38 bands of 12 quads per layer.
#include "tunnel/tunnel_drawing.h"

#include <algorithm>
#include <vector>

#include "gl/gl_api.h"

namespace drellion {
namespace {

// Draws the bands of one layer with the bound texture, all in one call: each band's colour is
// what the fixed sequence of colour calls would leave current for it (the far-end shade when
// `shade` holds, the fade-in tint over it, else the layer's own colour with its alpha). With
// `premultiply` the colour is scaled by its alpha, for a layer drawn unblended over black.
void Draw_Tunnel_Bands(const TunnelState& state, TunnelDrawing& drawing, bool shade, float alpha, bool premultiply) {
    const TunnelGrid& grid = drawing.Grid;
    std::vector<TunnelVertex>& vertices = drawing.Vertices;
    vertices.clear();
    vertices.reserve(static_cast<std::size_t>(TunnelBands) * TunnelSegments * 4);
    float r = 1.0f, g = 1.0f, b = 1.0f, a = alpha;
    for (int n = 0; n < TunnelBands; ++n) {
        const BandCoords t = BandTexCoords(state, n);
        if (shade) {
            r = g = b = std::min(BandShade(n), 1.0f);
            a = 1.0f;
        }
        if (state.FadeIN_Tint_On) {
            r = state.FadeIN_Red / 255.0f;
            g = state.FadeIN_Green / 255.0f;
            b = state.FadeIN_Blue / 255.0f;
            a = 1.0f;
        }
        const float m = premultiply ? a : 1.0f;
        const float vr = r * m, vg = g * m, vb = b * m;
        for (int k = 0; k < TunnelSegments; ++k) {
            const GridVertex& v0 = grid[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)];
            const GridVertex& v1 = grid[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(n)];
            const GridVertex& v2 = grid[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(n + 1)];
            const GridVertex& v3 = grid[static_cast<std::size_t>(k)][static_cast<std::size_t>(n + 1)];
            vertices.push_back({SegmentS(k), t.T0, vr, vg, vb, a, v0.X, v0.Y, v0.Z});
            vertices.push_back({SegmentS(k + 1), t.T0, vr, vg, vb, a, v1.X, v1.Y, v1.Z});
            vertices.push_back({SegmentS(k + 1), t.T1, vr, vg, vb, a, v2.X, v2.Y, v2.Z});
            vertices.push_back({SegmentS(k), t.T1, vr, vg, vb, a, v3.X, v3.Y, v3.Z});
        }
    }
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_VERTEX_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TunnelVertex), &vertices[0].S);
    glColorPointer(4, GL_FLOAT, sizeof(TunnelVertex), &vertices[0].R);
    glVertexPointer(3, GL_FLOAT, sizeof(TunnelVertex), &vertices[0].X);
    glDrawArrays(GL_QUADS, 0, static_cast<GLsizei>(vertices.size()));
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4f(r, g, b, a);  // the colour the last band left current
}

// Draws one layer with its texture and alpha; `first` when nothing of the tunnel is drawn yet.
void DrawLayer(const TunnelState& state, TunnelDrawing& drawing, TextureName texture, float alpha, bool first) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glEnable(GL_TEXTURE_2D);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Blending costs a read of the frame buffer per pixel, and two cases need none. Outside a
    // cross-fade every band has alpha 1, where blending changes no pixel. The first layer of a
    // cross-fade lands on the cleared black frame (bands run near to far, so the depth test
    // keeps deeper bands from landing on nearer ones): colour × alpha is what blending gives.
    const bool overBlack = first && !state.Blend_Idle;
    if (state.Blend_Idle || overBlack) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
    }
    glColor4f(1.0f, 1.0f, 1.0f, alpha);
    Draw_Tunnel_Bands(state, drawing, state.Blend_Idle, alpha, overBlack);
}

}  // namespace

void Draw_Tunnel(const TunnelState& state, TunnelDrawing& drawing) {
    glPushMatrix();
    glEnable(GL_DEPTH_TEST);
    // The second layer of a cross-fade lies at exactly the same depths.
    glDepthFunc(state.Blend_Idle ? GL_LESS : GL_LEQUAL);
    glTranslatef(0.0f, 0.0f, TunnelDepthOffset);
    Build_Tunnel_Grid(state, drawing.Grid);
    if (state.Layer_A_On) DrawLayer(state, drawing, state.Texture_A, state.Blend_Factor, true);
    if (state.Layer_B_On) DrawLayer(state, drawing, state.Texture_B, 1.0f - state.Blend_Factor, !state.Layer_A_On);
    if (state.Blend_Idle) glDisable(GL_BLEND);
    glPopMatrix();
}

}  // namespace drellion
