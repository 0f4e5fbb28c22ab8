// The list's vertices in clip coordinates, computed on the CPU for both back ends alike: the
// GPU then does no arithmetic on positions, so gl1 and gl2 (and desktop OpenGL and OpenGL ES)
// rasterise the very same triangles, and where bands of a folded tube meet at one depth the
// depth test decides alike. A few thousand vertices a frame cost microseconds.
#pragma once

#include <vector>

#include "render/draw_list.h"

namespace drellion {

// A vertex as the back ends hand it to GL.
struct ClipVertex {
    float X, Y, Z, W;
    float S, T;
    float R, G, B, A;
};

// Fills `out` with every vertex of `list` through projection × model view of the draws that
// use it (a vertex is drawn with one transform); vertices no draw uses keep zero.
void TransformToClip(const DrawList& list, std::vector<ClipVertex>& out);

}  // namespace drellion
