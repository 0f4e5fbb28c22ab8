// The tunnel's grid and band coordinates.
#include "tunnel/tunnel_geometry.h"

#include <cmath>

namespace drellion {

// Computes the tunnel's shape and texture mapping from the current state, keeping nothing between
// calls. Draw_Tunnel rebuilds the grid first, then AddBands joins neighbouring rings into quads
// and asks for each band's coordinates and shade.
void Build_Tunnel_Grid(const TunnelState& state, TunnelGrid& grid) {
    const double a = state.Tunnel_Angle;
    // The path terms of the mouth, subtracted so that ring 0 stays centred.
    const double mouthX = 2.0 * std::sin(a / 29.0) + std::cos(a / 13.0);
    const double mouthY = 2.0 * std::cos(a / 33.0) + std::sin(a / 17.0);
    for (int n = 0; n <= TunnelBands; ++n) {
        // Raising the phase by 2 gives ring n the path point ring n + 1 had, so bends travel
        // towards the mouth.
        const double p = 2.0 * n + a;
        const double pathX = 2.0 * std::sin(p / 29.0) + std::cos(p / 13.0) - mouthX;
        const double pathY = 2.0 * std::cos(p / 33.0) + std::sin(p / 17.0) - mouthY;
        // With a collapse of 12 the radius reaches 0 at ring 36 and is about -0.17 at ring 38,
        // crossing the axis.
        const double radiusX = 3.0 - n / static_cast<double>(state.X_Collapse);
        const double radiusY = 3.0 - n / static_cast<double>(state.Y_Collapse);
        const double z = -n * static_cast<double>(state.Far_Param);
        for (int k = 0; k <= TunnelSegments; ++k) {
            const double theta = k * 0.5235987755982989;
            grid[static_cast<std::size_t>(k)][static_cast<std::size_t>(n)] = {
                static_cast<float>(std::cos(theta) * radiusX + pathX),
                static_cast<float>(std::sin(theta) * radiusY + pathY), static_cast<float>(z)};
        }
    }
}

BandCoords BandTexCoords(const TunnelState& state, int band) {
    const float scroll = 0.02f * state.Tunnel_Angle;
    // Only the scroll is scaled: at phase 100 and V_Coord 0.8, band 0 runs from 2.0 to 1.63, while
    // band 1 starts at 2.03.
    return {static_cast<float>(band) / BandsPerTextureLength + scroll,
            static_cast<float>(band + 1) / BandsPerTextureLength + scroll * state.V_Coord};
}

float BandShade(int band) {
    // Band 35 yields 1.1, which BandColour caps at 1; band 37 yields 0.9.
    return band <= 34 ? 1.0f : 1.0f - static_cast<float>(band - 36) / 10.0f;
}

}  // namespace drellion
