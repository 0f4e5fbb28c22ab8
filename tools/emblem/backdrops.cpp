// Paints the backgrounds of the dialog banner and the About pictures, supersampled.
#include "emblem/backdrops.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace gen::emblem {
namespace {

// Samples per pixel along each axis.
constexpr int kSamples = 4;

// Fills a layer with an opaque colour function of the continuous pixel position, box-filtered.
Layer Paint(int width, int height, const std::function<Color(float, float)>& colorAt) {
    Layer layer(width, height);
    constexpr float kShare = 1.0f / (kSamples * kSamples);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color sum;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Color c = colorAt(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                                            static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples);
                    sum = {sum.R + c.R, sum.G + c.G, sum.B + c.B};
                }
            }
            layer.At(x, y) = Solid({sum.R * kShare, sum.G * kShare, sum.B * kShare});
        }
    }
    return layer;
}

}  // namespace

Layer TunnelBackdrop(int width, int height, float cx, float cy) {
    const float scale = static_cast<float>(std::max(width, height));
    return Paint(width, height, [=](float x, float y) {
        const float dx = (x - cx) / scale;
        const float dy = (y - cy) / scale;
        const float r = std::max(std::hypot(dx, dy), 1e-4f);
        // Rings are spaced evenly in depth, so geometrically in radius, and fade with distance.
        const float depth = std::log(r) / std::log(1.3f);
        const float phase = depth - std::floor(depth);
        const float ring = std::exp(-std::pow((phase - 0.5f) / 0.05f, 2.0f)) * std::min(1.0f, r * 3.0f);
        // Eight ribs run along the tunnel wall.
        const float angle = std::atan2(dy, dx);
        const float rib = std::pow(std::abs(std::cos(angle * 4.0f)), 80.0f) * std::min(1.0f, r * 2.5f);
        const float glow = std::exp(-r * 4.0f);
        const float vignette = std::clamp(1.25f - r * 0.9f, 0.0f, 1.0f);
        const Color base = Mix(Color{0.01f, 0.012f, 0.035f}, Color{0.07f, 0.13f, 0.36f}, glow);
        const float lines = (ring * 0.22f + rib * 0.12f) * vignette;
        return Color{base.R + lines * 0.25f, base.G + lines * 0.45f, base.B + lines * 0.95f};
    });
}

Layer PaleBackdrop(int width, int height, float cx, float cy) {
    const float scale = static_cast<float>(std::max(width, height));
    return Paint(width, height, [=](float x, float y) {
        const float r = std::hypot(x - cx, y - cy) / scale;
        return Mix(Color{1.0f, 1.0f, 1.0f}, Color{0.74f, 0.84f, 0.97f}, std::clamp(r * 1.5f, 0.0f, 1.0f));
    });
}

}  // namespace gen::emblem
