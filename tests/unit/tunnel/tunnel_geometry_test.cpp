// The tunnel grid: ring 0 fixed, collapse points, depth, and the band coordinates and shades.
#include "tunnel/tunnel_geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace drellion {
namespace {

TEST(TunnelGeometry, RingZeroIsTheSameCircleForAnyPhase) {
    // The phases include a negative and very large ones, because ring 0 must not move however far
    // the tunnel has scrolled.
    for (float angle : {0.0f, 1.5f, -40.0f, 12345.0f, 1.0e6f}) {
        TunnelState state;
        state.Tunnel_Angle = angle;
        state.X_Collapse = 7;
        state.Far_Param = 3;
        TunnelGrid grid;
        Build_Tunnel_Grid(state, grid);
        for (int k = 0; k <= TunnelSegments; ++k) {
            const GridVertex v = grid[k][0];
            // Ring 0 has radius 3 and a vertex every 30 degrees, so k = 3 lies at (0, 3).
            EXPECT_NEAR(v.X, 3 * std::cos(k * std::numbers::pi / 6), 1e-5) << angle << " k=" << k;
            EXPECT_NEAR(v.Y, 3 * std::sin(k * std::numbers::pi / 6), 1e-5) << angle << " k=" << k;
            EXPECT_EQ(v.Z, 0.0f);
        }
        // k = 12 closes the ring on k = 0.
        for (int n = 0; n <= TunnelBands; ++n) {
            EXPECT_NEAR(grid[12][n].X, grid[0][n].X, 1e-5);
            EXPECT_NEAR(grid[12][n].Y, grid[0][n].Y, 1e-5);
        }
    }
}

TEST(TunnelGeometry, CollapseDivisorsPinchTheTube) {
    // Spread of a ring around its centre, per axis.
    const auto spread = [](const TunnelGrid& grid, int n) {
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        // The loop stops before k = 12, which only repeats k = 0.
        for (int k = 0; k < TunnelSegments; ++k) {
            minX = std::min(minX, grid[k][n].X);
            maxX = std::max(maxX, grid[k][n].X);
            minY = std::min(minY, grid[k][n].Y);
            maxY = std::max(maxY, grid[k][n].Y);
        }
        return std::pair{maxX - minX, maxY - minY};
    };
    TunnelState state;
    state.Tunnel_Angle = 77;
    TunnelGrid grid;
    Build_Tunnel_Grid(state, grid);
    // The expected radius of ring n is 3 - n / divisor. With 12 on both axes ring 36 gives 3 - 36
    // / 12 = 0, and ring 37 gives -1/12, which puts vertex 0 on the far side of vertex 6.
    EXPECT_NEAR(spread(grid, 36).first, 0, 1e-5) << "12: ring 36 is a point";
    EXPECT_NEAR(spread(grid, 36).second, 0, 1e-5);
    EXPECT_NEAR(grid[0][37].X - grid[6][37].X, -2 * (1.0 / 12), 1e-5) << "ring 37 is mirrored";

    // Only X changes: 3 - 18 / 6 = 0, while Y keeps divisor 12 and radius 1.5, a spread of 3.
    state.X_Collapse = 6;
    Build_Tunnel_Grid(state, grid);
    EXPECT_NEAR(spread(grid, 18).first, 0, 1e-5) << "6: ring 18 is a vertical segment";
    EXPECT_NEAR(spread(grid, 18).second, 2 * (3 - 18 / 12.0), 1e-4);

    // Ring 38 now has a Y radius of 3 - 38 / 16 = 0.625, so the tube stays open vertically to its
    // end.
    state.Y_Collapse = 16;
    state.Far_Param = 3.5f;
    Build_Tunnel_Grid(state, grid);
    EXPECT_NEAR(spread(grid, 38).second, 2 * 0.625, 1e-4) << "16: the last ring keeps radius 0.625";
    EXPECT_FLOAT_EQ(grid[0][38].Z, -38 * 3.5f);
}

TEST(TunnelGeometry, BandsScrollWithThePhaseAndShowSeamsBelowFullVCoord) {
    TunnelState state;
    state.Tunnel_Angle = 50;
    state.V_Coord = 1.0f;
    // The last band has no follower, so the loop ends one band early.
    for (int n = 0; n < TunnelBands - 1; ++n) {
        EXPECT_FLOAT_EQ(BandTexCoords(state, n).T1, BandTexCoords(state, n + 1).T0) << "seamless at V_Coord 1";
    }
    // The phase adds 0.02 * 50 = 1 to the coordinate. Thirty-two bands later it has grown by one
    // more whole texture, to 2.
    EXPECT_FLOAT_EQ(BandTexCoords(state, 0).T0, 1.0f);
    EXPECT_FLOAT_EQ(BandTexCoords(state, 31).T1, 2.0f) << "32 bands per texture length";
    state.V_Coord = 0.8f;
    // The gap between neighbours is the phase term times 1 - V_Coord, here 1 * 0.2, which is why
    // it vanished at V_Coord 1.
    EXPECT_NEAR(BandTexCoords(state, 3).T0 - BandTexCoords(state, 2).T1, 0.02 * 50 * 0.2, 1e-5) << "seam";
    state.Tunnel_Angle = -50;
    EXPECT_LT(BandTexCoords(state, 0).T0, 0.0f) << "backwards scrolls the other way";
    // The two ends differ by exactly 1, so one turn round the ring spans one texture width.
    EXPECT_FLOAT_EQ(SegmentS(0), -0.25f);
    EXPECT_FLOAT_EQ(SegmentS(12), 0.75f);
}

TEST(TunnelGeometry, OnlyTheDeepestBandsAreShaded) {
    for (int n = 0; n <= 34; ++n) EXPECT_EQ(BandShade(n), 1.0f);
    // The shade drops by 0.1 a band from 1.1, so band 36 gets 1.0 as a step of that slope, like
    // the unshaded bands.
    EXPECT_FLOAT_EQ(BandShade(35), 1.1f);
    EXPECT_FLOAT_EQ(BandShade(36), 1.0f);
    EXPECT_FLOAT_EQ(BandShade(37), 0.9f);
}

}  // namespace
}  // namespace drellion
