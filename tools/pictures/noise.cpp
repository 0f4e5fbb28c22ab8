// Value, gradient and Worley noise with fractal sums, all keyed by explicit seeds.
#include "noise.h"

#include <cmath>

namespace gen::pic {
namespace {

// The final avalanche of a 32-bit hash (lowbias32).
std::uint32_t Avalanche(std::uint32_t h) {
    // Every step is invertible, so distinct inputs never collide here. Zero maps to zero, which is
    // why Hash mixes a constant into the seed first.
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

// The quintic fade curve of Perlin noise.
float Fade(float t) {
    // Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with zero slope and curvature at both ends, so
    // neighboring lattice cells join smoothly.
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

// Linear interpolation.
float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The dot product of the hashed lattice gradient at (ix, iy) with the offset (dx, dy).
float GradientDot(int ix, int iy, std::uint32_t seed, float dx, float dy) {
    // The low 10 hash bits choose one of 1024 evenly spaced directions, all of unit length.
    const float angle = static_cast<float>(Hash(ix, iy, seed) & 1023u) * (6.28318531f / 1024.0f);
    return std::cos(angle) * dx + std::sin(angle) * dy;
}

// Rotates a coordinate pair by a fixed odd angle between octaves, so lattice lines never align.
Vec2 OctaveStep(float x, float y) {
    // Since 0.8 and 0.6 are the cosine and sine of one angle, this turns by about 37 degrees and
    // also scales by 2.03, raising the frequency per octave. The offsets keep octaves from sharing
    // a fixed point at the origin.
    constexpr float c = 0.8f * 2.03f, s = 0.6f * 2.03f;
    return {c * x - s * y + 17.31f, s * x + c * y - 9.77f};
}

}  // namespace

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
    // Chaining the rounds makes the order of x and y matter, so mirrored coordinates do not share
    // a value. Negative coordinates wrap in the unsigned cast, which is well defined.
    std::uint32_t h = Avalanche(seed ^ 0x9E3779B9u);
    h = Avalanche(h ^ (static_cast<std::uint32_t>(x) * 0x85EBCA6Bu));
    h = Avalanche(h ^ (static_cast<std::uint32_t>(y) * 0xC2B2AE35u));
    return h;
}

float HashUnit(int x, int y, std::uint32_t seed) {
    // Keeps the top 24 bits, which a float holds exactly, so the result lies in 0 to 1 and never
    // reaches 1.
    return static_cast<float>(Hash(x, y, seed) >> 8) * (1.0f / 16777216.0f);
}

float ValueNoise(float x, float y, std::uint32_t seed) {
    // Floor, unlike a plain cast, stays correct below zero: x = -0.3 gives cell -1 and fraction
    // 0.7.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float u = Fade(x - fx), v = Fade(y - fy);
    const float a = HashUnit(ix, iy, seed), b = HashUnit(ix + 1, iy, seed);
    const float c = HashUnit(ix, iy + 1, seed), d = HashUnit(ix + 1, iy + 1, seed);
    return Lerp(Lerp(a, b, u), Lerp(c, d, u), v) * 2.0f - 1.0f;
}

float GradientNoise(float x, float y, std::uint32_t seed) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float dx = x - fx, dy = y - fy;
    const float u = Fade(dx), v = Fade(dy);
    const float a = GradientDot(ix, iy, seed, dx, dy);
    const float b = GradientDot(ix + 1, iy, seed, dx - 1, dy);
    const float c = GradientDot(ix, iy + 1, seed, dx, dy - 1);
    const float d = GradientDot(ix + 1, iy + 1, seed, dx - 1, dy - 1);
    // The raw blend peaks near 0.707, so 1.41 stretches it to roughly -1 to 1. At lattice points
    // the value is 0.
    return Lerp(Lerp(a, b, u), Lerp(c, d, u), v) * 1.41f;
}

float Fbm(float x, float y, std::uint32_t seed, int octaves, float gain) {
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += amplitude * GradientNoise(x, y, seed + static_cast<std::uint32_t>(i) * 1013u);
        total += amplitude;
        amplitude *= gain;
        const Vec2 next = OctaveStep(x, y);
        x = next.X;
        y = next.Y;
    }
    // Dividing by the summed amplitudes makes the range independent of octave count and gain, but
    // the 1.6 lets peaks pass 1. At least one octave is required, or this divides zero by zero.
    return sum / total * 1.6f;
}

float RidgedFbm(float x, float y, std::uint32_t seed, int octaves, float gain) {
    float sum = 0, amplitude = 1, total = 0, weight = 1;
    for (int i = 0; i < octaves; ++i) {
        // Folding the noise at zero puts a crest wherever it changes sign, and squaring narrows
        // that crest.
        float n = 1.0f - std::fabs(GradientNoise(x, y, seed + static_cast<std::uint32_t>(i) * 1013u));
        n *= n;
        sum += amplitude * n * weight;
        total += amplitude;
        // This octave's value limits the next one: valleys pass on a quarter of the detail, while
        // n of 0.5 or more passes all of it.
        weight = std::fmin(1.0f, n * 1.5f + 0.25f);
        amplitude *= gain;
        const Vec2 next = OctaveStep(x, y);
        x = next.X;
        y = next.Y;
    }
    return sum / total;
}

float Turbulence(float x, float y, std::uint32_t seed, int octaves, float gain) {
    float sum = 0, amplitude = 1, total = 0;
    for (int i = 0; i < octaves; ++i) {
        // The absolute value leaves creases at the zero crossings, giving a billowy look without
        // negative values.
        sum += amplitude * std::fabs(GradientNoise(x, y, seed + static_cast<std::uint32_t>(i) * 1013u));
        total += amplitude;
        amplitude *= gain;
        const Vec2 next = OctaveStep(x, y);
        x = next.X;
        y = next.Y;
    }
    return sum / total * 1.8f;
}

Vec2 WarpOffset(float x, float y, std::uint32_t seed, int octaves) {
    // Different offsets and seeds keep the two components from moving together, which would warp
    // along one diagonal only.
    return {Fbm(x, y, seed, octaves), Fbm(x + 5.2f, y + 1.3f, seed + 7919u, octaves)};
}

Cell Worley(float x, float y, std::uint32_t seed, float jitter) {
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float px = x - fx, py = y - fy;
    // The feature point of lattice cell (ix + i, iy + j), relative to the query point.
    const auto feature = [&](int i, int j) {
        const std::uint32_t h = Hash(ix + i, iy + j, seed);
        // Jitter 0 puts the point in the middle of its cell and 1 lets it reach the edges. The two
        // hash halves place x and y separately.
        const float ox = 0.5f + jitter * (static_cast<float>(h & 0xFFFFu) / 65535.0f - 0.5f);
        const float oy = 0.5f + jitter * (static_cast<float>(h >> 16) / 65535.0f - 0.5f);
        return Vec2{static_cast<float>(i) + ox - px, static_cast<float>(j) + oy - py};
    };
    Cell cell;
    float best = 1e9f, second = 1e9f;
    Vec2 nearest{};
    int nearI = 0, nearJ = 0;
    for (int j = -1; j <= 1; ++j) {
        for (int i = -1; i <= 1; ++i) {
            const Vec2 r = feature(i, j);
            const float d = r.X * r.X + r.Y * r.Y;
            if (d < best) {
                // The old nearest distance must move to second before it is overwritten. Both stay
                // squared until the end.
                second = best;
                best = d;
                nearest = r;
                nearI = i;
                nearJ = j;
            } else if (d < second) {
                second = d;
            }
        }
    }
    // Exact distance to the border: the nearest bisector between the nearest point and any other.
    float border = 1e9f;
    // Searches around the nearest point's cell rather than the query's, because the closest border
    // may belong to a point outside the first 3 by 3 block.
    for (int j = nearJ - 2; j <= nearJ + 2; ++j) {
        for (int i = nearI - 2; i <= nearI + 2; ++i) {
            if (i == nearI && j == nearJ) continue;
            const Vec2 r = feature(i, j);
            const float ex = r.X - nearest.X, ey = r.Y - nearest.Y;
            const float length = std::sqrt(ex * ex + ey * ey);
            // Coinciding points have no bisector, and dividing by their distance would fail.
            if (length < 1e-6f) continue;
            const float mx = 0.5f * (nearest.X + r.X), my = 0.5f * (nearest.Y + r.Y);
            // Projects the midpoint onto the direction between both points. With the nearest at
            // (-0.2, 0) and another at (0.6, 0), the midpoint is 0.2 and the border is 0.2 away.
            border = std::fmin(border, (mx * ex + my * ey) / length);
        }
    }
    cell.F1 = std::sqrt(best);
    cell.F2 = std::sqrt(second);
    cell.Border = border;
    // Hashes the owning cell, so all queries in one region get the same Id; the altered seed
    // separates it from the point's placement.
    cell.Id = Hash(ix + nearI, iy + nearJ, seed ^ 0xA5A5A5A5u);
    cell.Center = {x + nearest.X, y + nearest.Y};
    return cell;
}

Rng::Rng(std::uint64_t seed) : state_(seed * 6364136223846793005ULL + 1442695040888963407ULL) {
    Next();
}

std::uint32_t Rng::Next() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + 1442695040888963407ULL;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    // The mask on the left shift matters when rot is 0: shifting a 32-bit value by 32 is
    // undefined, while 32 & 31 gives 0.
    return (xorShifted >> rot) | (xorShifted << ((32u - rot) & 31u));
}

float Rng::Unit() {
    return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f);
}

float Rng::Range(float lo, float hi) {
    return lo + (hi - lo) * Unit();
}

int Rng::Int(int lo, int hi) {
    // Both ends are included, so Int(0, 5) takes the remainder by 6. hi must not be below lo; hi =
    // lo - 1 would divide by zero.
    return lo + static_cast<int>(Next() % static_cast<std::uint32_t>(hi - lo + 1));
}

}  // namespace gen::pic
