// Casts each pixel's ray onto the walls of a twelve-sided tube and samples the mirror-tiled picture there.
#include "tunnel_render.h"

#include <numbers>

namespace gen::pic {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
constexpr int kSides = 12;
// Mirror tiles laid along the tube per unit of depth.
constexpr float kTilesPerDepth = 0.16f;

// A bilinear sample of the picture mirror-tiled: every edge meets its own mirror image.
Color SampleMirrored(const RgbImage& texture, float u, float v) {
    const int w = texture.Width, h = texture.Height;
    // The texel index for a tiled coordinate: reflect into 0..size-1.
    const auto reflect = [](int i, int size) {
        const int period = 2 * size;
        i %= period;
        if (i < 0) i += period;
        return i < size ? i : period - 1 - i;
    };
    const float fu = std::floor(u - 0.5f), fv = std::floor(v - 0.5f);
    const float a = u - 0.5f - fu, b = v - 0.5f - fv;
    const int iu = static_cast<int>(fu), iv = static_cast<int>(fv);
    Color sum;
    for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
            const std::uint8_t* p = texture.At(reflect(iu + dx, w), reflect(iv + dy, h));
            const float weight = (dx ? a : 1 - a) * (dy ? b : 1 - b);
            sum += Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f} * weight;
        }
    }
    return sum;
}

// The colour seen along the ray through screen point (sx, sy), in half screen heights from the centre.
Color TraceWall(const RgbImage& texture, float sx, float sy, const TunnelView& view) {
    constexpr float sector = kTau / kSides;
    // The far end drifts by the bend: first guess the depth, then re-centre on the bent axis.
    float depth = 1.0f;
    float px = sx, py = sy;
    for (int pass = 0; pass < 3; ++pass) {
        const float drift = 1.0f - std::exp(-depth * 0.08f);
        px = sx - view.BendX * drift;
        py = sy - view.BendY * drift;
        const float r = std::max(std::sqrt(px * px + py * py), 1e-4f);
        const float angle = std::atan2(py, px);
        const float face = std::round(angle / sector);
        depth = std::min(1.0f / (r * std::cos(angle - face * sector)), 400.0f);
    }
    const float angle = std::atan2(py, px);
    const float face = std::round(angle / sector);
    const float local = angle - face * sector;
    // Across one face the wall is flat: position along it follows tan of the angle.
    const float across = 0.5f + 0.5f * std::tan(local) / std::tan(0.5f * sector);
    float around = (face + across) / kSides + view.Turn;
    around -= std::floor(around);
    const float u = around * 2.0f * static_cast<float>(texture.Width);
    const float v = (depth * kTilesPerDepth + view.Travel) * 2.0f * static_cast<float>(texture.Height);
    const float faceLight = 0.86f + 0.14f * std::cos(face * sector + 2.3f);
    const float fog = std::exp(-depth * view.Fog);
    return SampleMirrored(texture, u, v) * (faceLight * fog);
}

}  // namespace

Canvas RenderTunnel(const RgbImage& texture, int width, int height, const TunnelView& view) {
    Canvas out(width, height);
    const int n = std::max(1, view.Supersample);
    const float half = 0.5f * static_cast<float>(height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            Color sum;
            for (int j = 0; j < n; ++j) {
                for (int i = 0; i < n; ++i) {
                    const float sx = (x + (i + 0.5f) / n - 0.5f * width) / half;
                    const float sy = (y + (j + 0.5f) / n - 0.5f * height) / half;
                    sum += TraceWall(texture, sx, sy, view);
                }
            }
            out.At(x, y) = sum * (1.0f / static_cast<float>(n * n));
        }
    }
    return out;
}

Canvas Downsample(const Canvas& canvas, int factor) {
    Canvas out(canvas.Width / factor, canvas.Height / factor);
    const float scale = 1.0f / static_cast<float>(factor * factor);
    for (int y = 0; y < out.Height; ++y) {
        for (int x = 0; x < out.Width; ++x) {
            Color sum;
            for (int j = 0; j < factor; ++j) {
                for (int i = 0; i < factor; ++i) sum += canvas.At(x * factor + i, y * factor + j);
            }
            out.At(x, y) = sum * scale;
        }
    }
    return out;
}

}  // namespace gen::pic
