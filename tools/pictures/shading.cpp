// Normals from central differences of a height field, lit by one directional light.
#include "shading.h"

namespace gen::pic {

std::vector<Light> ShadeHeights(const Field& height, float relief, float shininess) {
    // Towards the light: up-left in picture space (y grows downwards) and out of the picture.
    const float lx = -0.55f, ly = -0.62f, lz = 0.56f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const float Lx = lx / ll, Ly = ly / ll, Lz = lz / ll;
    // Halfway between the light and the viewer, who looks straight at the picture.
    const float hl = std::sqrt(Lx * Lx + Ly * Ly + (Lz + 1) * (Lz + 1));
    const float Hx = Lx / hl, Hy = Ly / hl, Hz = (Lz + 1) / hl;
    std::vector<Light> out(height.Values.size());
    for (int y = 0; y < height.Height; ++y) {
        for (int x = 0; x < height.Width; ++x) {
            const float dx = (height.Clamped(x + 1, y) - height.Clamped(x - 1, y)) * 0.5f * relief;
            const float dy = (height.Clamped(x, y + 1) - height.Clamped(x, y - 1)) * 0.5f * relief;
            const float inv = 1.0f / std::sqrt(dx * dx + dy * dy + 1.0f);
            const float nx = -dx * inv, ny = -dy * inv, nz = inv;
            Light& light = out[static_cast<std::size_t>(y) * height.Width + x];
            light.Diffuse = std::max(0.0f, nx * Lx + ny * Ly + nz * Lz) / Lz;
            light.Specular = std::pow(std::max(0.0f, nx * Hx + ny * Hy + nz * Hz), shininess);
            light.Slope = 1.0f - nz;
        }
    }
    return out;
}

Field CastShadows(const Field& height, float slope, int reach) {
    Field lit(height.Width, height.Height, 1.0f);
    constexpr float stepX = -0.66f, stepY = -0.75f;
    for (int y = 0; y < height.Height; ++y) {
        for (int x = 0; x < height.Width; ++x) {
            const float own = height.At(x, y);
            float shade = 0;
            for (int s = 1; s <= reach; ++s) {
                const float above = height.Sample(x + stepX * s, y + stepY * s) - (own + slope * s);
                shade = std::max(shade, Clamp01(above * 0.5f));
                if (shade >= 1.0f) break;
            }
            lit.At(x, y) = 1.0f - shade;
        }
    }
    return Blur(lit, 1);
}

}  // namespace gen::pic
