// The tunnel's vertex grid and the texture coordinates and shades of its bands.
#pragma once

#include <array>

#include "tunnel/tunnel_state.h"

namespace drellion {

inline constexpr int TunnelSegments = 12;  // around the tube
inline constexpr int TunnelBands = 38;     // along the tube
inline constexpr int BandsPerTextureLength = 32;
inline constexpr float TunnelDepthOffset = -4.2f;

// One grid vertex.
struct GridVertex {
    float X, Y, Z;
};

// 13 × 39 vertices: index k runs around (k = 12 repeats k = 0), ring n along the tube.
using TunnelGrid = std::array<std::array<GridVertex, TunnelBands + 1>, TunnelSegments + 1>;

// Builds the grid from the phase, the collapse divisors and the depth scale. Ring 0 is
// always the circle of radius 3; deeper rings follow a path that moves with the phase.
void Build_Tunnel_Grid(const TunnelState& state, TunnelGrid& grid);

// The t coordinates of band n's near and far edge: the texture scrolls by 0.02 per unit of
// phase, the far edge scaled by V_Coord (below 1 every band shows a seam).
struct BandCoords {
    float T0, T1;
};
BandCoords BandTexCoords(const TunnelState& state, int band);

// The grey level that darkens the deepest bands: 1.0 up to band 34, then 1 - (n - 36) / 10.
float BandShade(int band);

// The s coordinate of segment edge k: the texture's width wraps once round the tube.
inline float SegmentS(int k) {
    return static_cast<float>(k - 3) / 12.0f;
}

}  // namespace drellion
