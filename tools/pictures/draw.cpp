// Anti-aliased shape stamping into fields and the recursive rectangle splits of panelled pictures.
#include "draw.h"

namespace gen::pic {
namespace {

// Splits `area` into `out` recursively.
void SplitInto(const Rect& area, Rng& rng, float minSize, float stopChance, int depth, std::vector<Rect>& out) {
    const bool canSplitX = area.Width() >= 2 * minSize;
    const bool canSplitY = area.Height() >= 2 * minSize;
    // Depths 0 and 1 ignore stopChance, so the first cuts happen whenever the size allows. The
    // short-circuit also skips the rng draw when it isn't needed; drawing unconditionally would
    // shift later draws and change the layout.
    if ((!canSplitX && !canSplitY) || (depth > 1 && rng.Unit() < stopChance)) {
        out.push_back(area);
        return;
    }
    // When both directions fit, the longer side is favoured: a 300 by 100 area is cut along X if
    // the draw is below 0.75.
    const bool alongX = canSplitX && (!canSplitY || rng.Unit() < area.Width() / (area.Width() + area.Height()));
    const float lo = alongX ? area.X0 + minSize : area.Y0 + minSize;
    const float hi = alongX ? area.X1 - minSize : area.Y1 - minSize;
    // Drawn at least minSize from both edges, then snapped to a multiple of 4: 33.3 becomes 32.
    // The snap can leave a piece up to 2 pixels under minSize.
    const float cut = std::round(rng.Range(lo, hi) / 4.0f) * 4.0f;
    Rect a = area, b = area;
    if (alongX) {
        a.X1 = b.X0 = cut;
    } else {
        a.Y1 = b.Y0 = cut;
    }
    SplitInto(a, rng, minSize, stopChance, depth + 1, out);
    SplitInto(b, rng, minSize, stopChance, depth + 1, out);
}

}  // namespace

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const float bx = b.X - a.X, by = b.Y - a.Y;
    const float px = p.X - a.X, py = p.Y - a.Y;
    const float length2 = bx * bx + by * by;
    // A zero-length segment takes t = 0 and measures to point a, which StampDisc relies on.
    const float t = length2 > 0 ? Clamp01((px * bx + py * by) / length2) : 0.0f;
    const float dx = px - bx * t, dy = py - by * t;
    return std::sqrt(dx * dx + dy * dy);
}

float RectDistance(Vec2 p, const Rect& rect, float round) {
    const float cx = 0.5f * (rect.X0 + rect.X1), cy = 0.5f * (rect.Y0 + rect.Y1);
    const float hx = 0.5f * rect.Width() - round, hy = 0.5f * rect.Height() - round;
    const float qx = std::fabs(p.X - cx) - hx, qy = std::fabs(p.Y - cy) - hy;
    const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f));
    // Only one of the first two terms is non-zero at a time. The centre of a 10 by 10 rectangle
    // with round 2 gives 0 - 3 - 2 = -5.
    return outside + std::min(std::max(qx, qy), 0.0f) - round;
}

void StampSegment(Field& field, Vec2 a, Vec2 b, float halfWidth, float value, float profile) {
    const int x0 = std::max(0, static_cast<int>(std::floor(std::min(a.X, b.X) - halfWidth - 1)));
    const int x1 = std::min(field.Width - 1, static_cast<int>(std::ceil(std::max(a.X, b.X) + halfWidth + 1)));
    const int y0 = std::max(0, static_cast<int>(std::floor(std::min(a.Y, b.Y) - halfWidth - 1)));
    const int y1 = std::min(field.Height - 1, static_cast<int>(std::ceil(std::max(a.Y, b.Y) + halfWidth + 1)));
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float d = SegmentDistance({static_cast<float>(x), static_cast<float>(y)}, a, b);
            // One-pixel ramp centred on the edge: with halfWidth 2, d = 1.5 gives 1, 2 gives 0.5
            // and 2.5 gives 0.
            const float cover = Clamp01(halfWidth + 0.5f - d);
            if (cover <= 0) continue;
            const float r = Clamp01(d / std::max(halfWidth, 0.5f));
            const float shape = (1.0f - profile) + profile * std::sqrt(std::max(0.0f, 1.0f - r * r));
            // Taking the maximum keeps overlapping stamps from adding up and makes their order
            // irrelevant.
            field.At(x, y) = std::max(field.At(x, y), value * cover * shape);
        }
    }
}

void StampDisc(Field& field, Vec2 center, float radius, float value, float profile) {
    StampSegment(field, center, center, radius, value, profile);
}

std::vector<Rect> SplitRects(const Rect& area, Rng& rng, float minSize, float stopChance) {
    std::vector<Rect> out;
    SplitInto(area, rng, minSize, stopChance, 0, out);
    return out;
}

}  // namespace gen::pic
