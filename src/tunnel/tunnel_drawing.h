// The tunnel as draws of a drawing list: one or two textured layers over the same grid.
#pragma once

#include "render/draw_list.h"
#include "render/matrix.h"
#include "tunnel/tunnel_geometry.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// The grid a frame draws from, kept between frames to save its recomputation's allocations.
struct TunnelDrawing {
    TunnelGrid Grid{};
};

// How the draws over the tunnel (the texts) meet the frame: blended while both layers of a
// cross-fade are drawn, and with the tunnel's depth test.
struct TunnelAfterState {
    DrawBlend Blend = DrawBlend::Replace;
    DrawDepth Depth = DrawDepth::Less;
};

// Adds the tunnel of this frame to `list`, seen through `projection`: each layer's bands in
// their colours (the fade-in tint over everything, else the far-end shade outside
// cross-fades, else white with the layer's alpha), both layers of a cross-fade as one draw.
// Returns the state the texts over it are drawn with.
TunnelAfterState Draw_Tunnel(const TunnelState& state, TunnelDrawing& drawing, DrawList& list,
                             const Matrix4& projection);

}  // namespace drellion
