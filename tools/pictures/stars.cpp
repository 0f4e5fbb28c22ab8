// Scatters stars with Gaussian cores, soft halos and diffraction spikes.
#include "stars.h"

#include "noise.h"

namespace gen::pic {

// Three colour ramps split at 0.35 and 0.75; each branch rescales its part of u to 0..1 for Mix.
// For example u = 0.55 takes the second ramp at (0.55 - 0.35) / 0.4 = 0.5.
Color StarColor(float u) {
    if (u < 0.35f) return Mix(Hex(0xA8C4FF), Hex(0xE4ECFF), u / 0.35f);
    if (u < 0.75f) return Mix(Hex(0xFFFFFF), Hex(0xFFF1D6), (u - 0.35f) / 0.4f);
    return Mix(Hex(0xFFD9A0), Hex(0xFFAA70), (u - 0.75f) / 0.25f);
}

void AddStar(Canvas& canvas, float x, float y, Color color, float radius, float halo, float spikes) {
    // Half-width of the square painted: at three radii the core has fallen to exp(-4.5), about
    // 0.01. A halo of 4 gives 17 pixels without spikes and 41 with them.
    const float reach = std::max({radius * 3.0f, halo * 4.0f, spikes > 0 ? halo * 10.0f : 0.0f}) + 1.0f;
    // Clipping to the canvas; a star wholly outside leaves x0 above x1, so the loop paints
    // nothing.
    const int x0 = std::max(0, static_cast<int>(x - reach)), x1 = std::min(canvas.Width - 1, static_cast<int>(x + reach));
    const int y0 = std::max(0, static_cast<int>(y - reach)), y1 = std::min(canvas.Height - 1, static_cast<int>(y + reach));
    const float coreScale = 1.0f / (2.0f * radius * radius);
    for (int py = y0; py <= y1; ++py) {
        for (int px = x0; px <= x1; ++px) {
            const float dx = static_cast<float>(px) - x, dy = static_cast<float>(py) - y;
            const float d2 = dx * dx + dy * dy;
            float v = std::exp(-d2 * coreScale);
            if (halo > 0) v += 0.22f * std::exp(-std::sqrt(d2) / halo);
            // Spikes need a positive halo, because their length is divided by it.
            if (spikes > 0) {
                // The first product is the horizontal arm, fading slowly along dx but to 0.22 one
                // pixel off its axis; the second is the vertical arm.
                const float along = std::exp(-std::fabs(dx) / (halo * 3.5f)) * std::exp(-dy * dy * 1.5f) +
                                    std::exp(-std::fabs(dy) / (halo * 3.5f)) * std::exp(-dx * dx * 1.5f);
                v += spikes * 0.5f * along;
            }
            canvas.At(px, py) += color * v;
        }
    }
}

void AddStars(Canvas& canvas, const StarField& field) {
    // All three groups draw from this one sequence, so changing Faint also moves the medium and
    // bright stars.
    Rng rng(field.Seed);
    const float w = static_cast<float>(canvas.Width), h = static_cast<float>(canvas.Height);
    // Picks a position, rejecting by the density field when there is one.
    const auto place = [&](float& x, float& y) {
        // After 32 rejections the last position tried is kept, so the star count holds even where
        // the density is zero.
        for (int attempt = 0; attempt < 32; ++attempt) {
            x = rng.Range(2.0f, w - 3.0f);
            y = rng.Range(2.0f, h - 3.0f);
            if (field.Density == nullptr) return;
            if (rng.Unit() < field.Density->Sample(x, y)) return;
        }
    };
    float x = 0, y = 0;
    for (int i = 0; i < field.Faint; ++i) {
        place(x, y);
        // The power favours dim stars: a draw of 0.5 at Brightness 1 gives about 0.25. The 0.05
        // floor is not scaled by Brightness.
        const float gain = field.Brightness * std::pow(rng.Unit(), 2.2f) * 0.9f + 0.05f;
        AddStar(canvas, x, y, StarColor(rng.Unit()) * gain, rng.Range(0.45f, 0.75f), 0.0f, 0.0f);
    }
    for (int i = 0; i < field.Medium; ++i) {
        place(x, y);
        const float gain = field.Brightness * rng.Range(0.6f, 1.3f);
        AddStar(canvas, x, y, StarColor(rng.Unit()) * gain, rng.Range(0.7f, 1.1f), rng.Range(1.0f, 2.0f), 0.0f);
    }
    for (int i = 0; i < field.Bright; ++i) {
        place(x, y);
        const float gain = field.Brightness * rng.Range(1.2f, 2.0f);
        AddStar(canvas, x, y, StarColor(rng.Unit()) * gain, rng.Range(1.2f, 1.9f), rng.Range(3.0f, 6.0f),
                field.Spikes);
    }
}

}  // namespace gen::pic
