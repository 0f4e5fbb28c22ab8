// Drawing of the tunnel: one or two textured layers over the same grid.
#pragma once

#include <vector>

#include "tunnel/cross_fade_pass.h"
#include "tunnel/tunnel_geometry.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// One vertex of a layer as it is handed to GL: texture coordinates, colour, position.
struct TunnelVertex {
    float S, T;
    float R, G, B, A;
    float X, Y, Z;
};

// The grid and the vertex buffer a frame draws from, kept between frames to save allocations,
// and how the context draws cross-fades (two passes until a one-pass method is prepared).
struct TunnelDrawing {
    TunnelGrid Grid{};
    std::vector<TunnelVertex> Vertices;
    CrossFadePass OnePass;
};

// Draws the tunnel for this frame; the modelview matrix is left as it was.
void Draw_Tunnel(const TunnelState& state, TunnelDrawing& drawing);

}  // namespace drellion
