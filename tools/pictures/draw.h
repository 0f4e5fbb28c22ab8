// Stamping shapes into scalar fields: anti-aliased segments, discs and rectangles, and distances to them.
#pragma once

#include "canvas.h"
#include "noise.h"

namespace gen::pic {

// An axis-aligned rectangle in pixels: [X0, X1) × [Y0, Y1).
struct Rect {
    float X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
    // Width of the rectangle.
    float Width() const { return X1 - X0; }
    // Height of the rectangle.
    float Height() const { return Y1 - Y0; }
};

// Distance from p to the segment a–b.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b);

// Signed distance from p to the rectangle inset by `inset` with corners rounded by `round`:
// negative inside.
float RectDistance(Vec2 p, const Rect& rect, float round = 0.0f);

// Raises `field` towards `value` along a segment with the given half-width, anti-aliased;
// `profile` 0 gives a flat top, 1 a rounded (tube) top.
void StampSegment(Field& field, Vec2 a, Vec2 b, float halfWidth, float value, float profile = 0.0f);

// Raises `field` towards `value` in a disc; `profile` 0 gives a flat top, 1 a dome.
void StampDisc(Field& field, Vec2 center, float radius, float value, float profile = 0.0f);

// Cuts a list of rectangles out of `area` by splitting it recursively at random positions
// until pieces are smaller than `minSize` (or chance stops them).
std::vector<Rect> SplitRects(const Rect& area, Rng& rng, float minSize, float stopChance);

}  // namespace gen::pic
