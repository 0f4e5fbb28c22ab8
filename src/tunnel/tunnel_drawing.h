// Drawing of the tunnel: one or two textured layers over the same grid.
#pragma once

#include "tunnel/tunnel_geometry.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// Draws the tunnel for this frame; the modelview matrix is left as it was.
void Draw_Tunnel(const TunnelState& state, TunnelGrid& grid);

}  // namespace drellion
