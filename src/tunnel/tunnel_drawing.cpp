// The tunnel in immediate-mode OpenGL: 38 bands of 12 quads per layer.
#include "tunnel/tunnel_drawing.h"

#include <algorithm>
#include <vector>

#include "gl/gl_api.h"

namespace drellion {
namespace {

// The colour of band n of a layer: the fade-in tint over everything, else the far-end shade
// when `shade` holds, else white with the layer's alpha.
LayerColour BandColour(const TunnelState& state, bool shade, float alpha, int band) {
    if (state.FadeIN_Tint_On) {
        return {state.FadeIN_Red / 255.0f, state.FadeIN_Green / 255.0f, state.FadeIN_Blue / 255.0f, 1.0f};
    }
    if (shade) {
        const float s = std::min(BandShade(band), 1.0f);
        return {s, s, s, 1.0f};
    }
    return {1.0f, 1.0f, 1.0f, alpha};
}

// Draws the bands of one layer with the bound texture, all in one call, each band in its
// colour. With `premultiply` the colour is scaled by its alpha, for a layer drawn unblended
// over black.
void Draw_Tunnel_Bands(const TunnelState& state, TunnelDrawing& drawing, bool shade, float alpha, bool premultiply) {
    const TunnelGrid& grid = drawing.Grid;
    std::vector<TunnelVertex>& vertices = drawing.Vertices;
    vertices.clear();
    vertices.reserve(static_cast<std::size_t>(TunnelBands) * TunnelSegments * 4);
    LayerColour c{1.0f, 1.0f, 1.0f, alpha};
    for (int n = 0; n < TunnelBands; ++n) {
        const BandCoords t = BandTexCoords(state, n);
        c = BandColour(state, shade, alpha, n);
        const float m = premultiply ? c.A : 1.0f;
        const float vr = c.R * m, vg = c.G * m, vb = c.B * m, a = c.A;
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
    glColor4f(c.R, c.G, c.B, c.A);  // the colour the last band left current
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

// Draws both layers of a cross-fade in one pass: layer A as its own unblended pass draws it
// over black, layer B mixed over it as the second pass blends it (the same texture
// coordinates, since both layers share the grid and the scroll).
void DrawBothLayers(const TunnelState& state, TunnelDrawing& drawing, const LayerColour& colourB) {
    glDisable(GL_BLEND);
    BeginCrossFadePass(drawing.OnePass, state.Texture_A, state.Texture_B, colourB);
    Draw_Tunnel_Bands(state, drawing, false, state.Blend_Factor, true);
    EndCrossFadePass(drawing.OnePass);
    // Blending on, as the second pass leaves it for the texts drawn over the tunnel.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
}

}  // namespace

void Draw_Tunnel(const TunnelState& state, TunnelDrawing& drawing) {
    glPushMatrix();
    glEnable(GL_DEPTH_TEST);
    // The second layer of a cross-fade lies at exactly the same depths.
    glDepthFunc(state.Blend_Idle ? GL_LESS : GL_LEQUAL);
    glTranslatef(0.0f, 0.0f, TunnelDepthOffset);
    Build_Tunnel_Grid(state, drawing.Grid);
    if (drawing.OnePass.Method == CrossFadeMethod::Shader && !state.Blend_Idle && state.Layer_A_On &&
        state.Layer_B_On) {
        DrawBothLayers(state, drawing, BandColour(state, false, 1.0f - state.Blend_Factor, 0));
    } else {
        if (state.Layer_A_On) DrawLayer(state, drawing, state.Texture_A, state.Blend_Factor, true);
        if (state.Layer_B_On) DrawLayer(state, drawing, state.Texture_B, 1.0f - state.Blend_Factor, !state.Layer_A_On);
    }
    if (state.Blend_Idle) glDisable(GL_BLEND);
    glPopMatrix();
}

}  // namespace drellion
