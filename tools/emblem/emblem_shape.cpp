// Draws the emblem from circles only, so one description serves every size from 16 px up.
#include "emblem/emblem_shape.h"

#include <algorithm>
#include <cmath>

namespace gen::emblem {
namespace {

// A ring of the tunnel: centre, inner and outer radius, and its colours lit and in shade.
struct Ring {
    float Cx, Cy, Inner, Outer;
    Color Lit, Shade;
};

// The ring at the tunnel mouth fills the emblem; the next one sits deeper, shifted towards the
// vanishing point at lower right, which is what makes the pair read as a tunnel in perspective.
constexpr Ring kMouth{0.0f, 0.0f, 0.655f, 0.945f, {0.45f, 0.86f, 1.0f}, {0.16f, 0.24f, 0.78f}};
constexpr Ring kDeep{0.075f, 0.055f, 0.355f, 0.525f, {0.80f, 0.98f, 1.0f}, {0.26f, 0.60f, 1.0f}};
// The light at the end of the tunnel.
constexpr float kCoreX = 0.13f, kCoreY = 0.095f, kCoreRadius = 0.2f;
// Everything lies on a dark disc of radius 1, which doubles as the outline on pale backgrounds.
constexpr Color kVoidEdge{0.02f, 0.03f, 0.10f};
constexpr Color kVoidGlow{0.09f, 0.14f, 0.36f};
constexpr Color kCoreHot{1.0f, 1.0f, 0.97f};
constexpr Color kCoreWarm{1.0f, 0.74f, 0.24f};
// Direction the light comes from (upper left), normalised.
constexpr float kLightX = -0.6f, kLightY = -0.8f;

// The colour of a tube-like ring at a point inside it: shaded across its width, lit from the upper left.
Color ShadeRing(const Ring& ring, float x, float y, float r) {
    const float across = (r - ring.Inner) / (ring.Outer - ring.Inner);
    const float profile = std::sin(across * 3.14159265f);
    const float facing = ((x - ring.Cx) * kLightX + (y - ring.Cy) * kLightY) / std::max(r, 1e-6f);
    Color c = Mix(ring.Shade, ring.Lit, 0.5f + 0.5f * facing);
    const float body = 0.6f + 0.4f * profile;
    const float gloss = std::pow(std::max(facing, 0.0f), 6.0f) * std::pow(profile, 3.0f) * 0.55f;
    c = {c.R * body + gloss, c.G * body + gloss, c.B * body + gloss};
    return c;
}

// Distance from (x, y) to the centre of a ring or disc.
float DistanceTo(float x, float y, float cx, float cy) {
    return std::hypot(x - cx, y - cy);
}

}  // namespace

Premul EmblemSample(float x, float y) {
    if (DistanceTo(x, y, 0, 0) > 1.0f) return {};
    const float toCore = DistanceTo(x, y, kCoreX, kCoreY);

    // The dark inside of the tunnel, lighter where the core's light spills into it.
    Color color = Mix(kVoidEdge, kVoidGlow, std::exp(-toCore * toCore / 0.18f));
    const float halo = std::exp(-std::pow(std::max(toCore - kCoreRadius, 0.0f) / 0.05f, 2.0f)) * 0.45f;
    color = Mix(color, kCoreWarm, halo);

    for (const Ring& ring : {kMouth, kDeep}) {
        const float r = DistanceTo(x, y, ring.Cx, ring.Cy);
        if (r >= ring.Inner && r <= ring.Outer) color = ShadeRing(ring, x, y, r);
    }
    if (toCore <= kCoreRadius) {
        const float t = toCore / kCoreRadius;
        color = Mix(kCoreHot, kCoreWarm, t * t * t);
    }
    return Solid({std::min(color.R, 1.0f), std::min(color.G, 1.0f), std::min(color.B, 1.0f)});
}

Layer RenderEmblem(int size) {
    // Small sizes get more samples per pixel: every pixel there carries more of the shape.
    const int n = size <= 128 ? 8 : 5;
    const float inverse = 1.0f / static_cast<float>(n * n);
    Layer layer(size, size);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Premul sum;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const float u = (static_cast<float>(px) + (static_cast<float>(sx) + 0.5f) / n) / size;
                    const float v = (static_cast<float>(py) + (static_cast<float>(sy) + 0.5f) / n) / size;
                    const Premul s = EmblemSample(u * 2 - 1, v * 2 - 1);
                    sum = {sum.R + s.R, sum.G + s.G, sum.B + s.B, sum.A + s.A};
                }
            }
            layer.At(px, py) = {sum.R * inverse, sum.G * inverse, sum.B * inverse, sum.A * inverse};
        }
    }
    return layer;
}

}  // namespace gen::emblem
