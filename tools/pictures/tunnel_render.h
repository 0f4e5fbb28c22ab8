// A software rendering of the saver's tunnel: a twelve-sided tube lined with a mirror-tiled picture.
#pragma once

#include "canvas.h"

namespace gen::pic {

// Where the camera sits in the tube and how the tube bends away.
struct TunnelView {
    float Travel = 0.0f;   // distance flown along the tube, in mirror-tile lengths
    float Turn = 0.0f;     // rotation of the tube about its axis, in turns
    float BendX = 0.0f;    // sideways drift of the far end, in half screen heights
    float BendY = 0.0f;    // vertical drift of the far end, in half screen heights
    float Fog = 0.22f;     // how fast the walls darken with depth
    int Supersample = 3;   // samples per pixel along each axis
};

// Renders the tube seen from inside: angle round the axis → across the picture, 1 / distance →
// along it, the picture mirror-tiled (768 × 1024 for a 384 × 512 picture) and darkening into the distance.
Canvas RenderTunnel(const RgbImage& texture, int width, int height, const TunnelView& view);

// A canvas shrunk by an integer factor, averaging each factor × factor block.
Canvas Downsample(const Canvas& canvas, int factor);

}  // namespace gen::pic
