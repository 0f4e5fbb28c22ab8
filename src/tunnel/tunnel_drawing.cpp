// The tunnel's draws: 38 bands of 12 quads per layer.
#include "tunnel/tunnel_drawing.h"

#include <algorithm>

namespace drellion {
namespace {

// The colour of band n of a layer: the fade-in tint over everything, else the far-end shade
// when `shade` holds, else white with the layer's alpha.
DrawColour BandColour(const TunnelState& state, bool shade, float alpha, int band) {
    if (state.FadeIN_Tint_On) {
        return {state.FadeIN_Red / 255.0f, state.FadeIN_Green / 255.0f, state.FadeIN_Blue / 255.0f, 1.0f};
    }
    if (shade) {
        const float s = std::min(BandShade(band), 1.0f);
        return {s, s, s, 1.0f};
    }
    return {1.0f, 1.0f, 1.0f, alpha};
}

// Adds the bands of one layer, each band in its colour; returns the first index. With
// `premultiply` the colour is scaled by its alpha, for a layer drawn unblended over black.
std::uint32_t AddBands(const TunnelState& state, const TunnelGrid& grid, DrawList& list, bool shade, float alpha,
                       bool premultiply) {
    const auto first = static_cast<std::uint32_t>(list.Indices.size());
    for (int n = 0; n < TunnelBands; ++n) {
        const BandCoords t = BandTexCoords(state, n);
        const DrawColour c = BandColour(state, shade, alpha, n);
        const float m = premultiply ? c.A : 1.0f;
        const float r = c.R * m, g = c.G * m, b = c.B * m, a = c.A;
        for (int k = 0; k < TunnelSegments; ++k) {
            const GridVertex& v0 = grid[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)];
            const GridVertex& v1 = grid[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(n)];
            const GridVertex& v2 = grid[static_cast<std::size_t>(k + 1)][static_cast<std::size_t>(n + 1)];
            const GridVertex& v3 = grid[static_cast<std::size_t>(k)][static_cast<std::size_t>(n + 1)];
            list.AddQuad({v0.X, v0.Y, v0.Z, SegmentS(k), t.T0, r, g, b, a},
                         {v1.X, v1.Y, v1.Z, SegmentS(k + 1), t.T0, r, g, b, a},
                         {v2.X, v2.Y, v2.Z, SegmentS(k + 1), t.T1, r, g, b, a},
                         {v3.X, v3.Y, v3.Z, SegmentS(k), t.T1, r, g, b, a});
        }
    }
    return first;
}

}  // namespace

TunnelAfterState Draw_Tunnel(const TunnelState& state, TunnelDrawing& drawing, DrawList& list,
                             const Matrix4& projection) {
    Build_Tunnel_Grid(state, drawing.Grid);
    DrawCommand draw;
    draw.Projection = projection;
    draw.ModelView = TranslationMatrix(0.0f, 0.0f, TunnelDepthOffset);
    // The second layer of a cross-fade lies at exactly the same depths.
    draw.Depth = state.Blend_Idle ? DrawDepth::Less : DrawDepth::LessOrEqual;
    TunnelAfterState after{DrawBlend::Replace, draw.Depth};
    if (!state.Blend_Idle && state.Layer_A_On && state.Layer_B_On) {
        // Both layers in one draw: A as its own unblended pass leaves it over black (colour ×
        // alpha), B mixed over it with its one colour.
        draw.Kind = DrawKind::CrossFade;
        draw.Texture = state.Texture_A;
        draw.TextureB = state.Texture_B;
        draw.Colour = BandColour(state, false, 1.0f - state.Blend_Factor, 0);
        list.Draw(draw, AddBands(state, drawing.Grid, list, false, state.Blend_Factor, true));
        after.Blend = DrawBlend::AlphaMix;
        return after;
    }
    // One layer at a time. Blending costs a read of the frame per pixel, and no case here needs
    // it: outside a cross-fade every band has alpha 1, where blending changes no pixel, and a
    // layer drawn first lands on the cleared black frame (bands run near to far, so the depth
    // test keeps deeper bands from landing on nearer ones), where colour × alpha is what
    // blending gives.
    const auto layer = [&](TextureName texture, float alpha, bool first) {
        const bool overBlack = first && !state.Blend_Idle;
        draw.Texture = texture;
        list.Draw(draw, AddBands(state, drawing.Grid, list, state.Blend_Idle, alpha, overBlack));
    };
    if (state.Layer_A_On) layer(state.Texture_A, state.Blend_Factor, true);
    if (state.Layer_B_On) layer(state.Texture_B, 1.0f - state.Blend_Factor, !state.Layer_A_On);
    return after;
}

}  // namespace drellion
