// Seeded noise building blocks of the pictures: hashes, value and gradient noise, fBm, Worley cells.
#pragma once

#include <cstdint>

namespace gen::pic {

// A point or offset in picture or noise space.
struct Vec2 {
    float X = 0, Y = 0;
};

// A well-mixed 32-bit hash of a lattice point and a seed.
std::uint32_t Hash(int x, int y, std::uint32_t seed);

// The hash of (x, y, seed) mapped to 0..1.
float HashUnit(int x, int y, std::uint32_t seed);

// Smoothly interpolated random lattice values, -1..1.
float ValueNoise(float x, float y, std::uint32_t seed);

// Gradient (Perlin-style) noise, about -1..1, zero on the lattice.
float GradientNoise(float x, float y, std::uint32_t seed);

// Fractal sum of gradient noise over `octaves` octaves (each rotated), about -1..1.
float Fbm(float x, float y, std::uint32_t seed, int octaves = 5, float gain = 0.5f);

// Ridged fractal noise: sharp crests where the noise crosses zero, 0..1.
float RidgedFbm(float x, float y, std::uint32_t seed, int octaves = 5, float gain = 0.5f);

// Fractal sum of |noise|: billowy turbulence, 0..about 1.
float Turbulence(float x, float y, std::uint32_t seed, int octaves = 5, float gain = 0.5f);

// Two decorrelated fBm values, used to push coordinates around (domain warping).
Vec2 WarpOffset(float x, float y, std::uint32_t seed, int octaves = 4);

// The nearest and second-nearest feature points of a Worley (Voronoi) pattern around a point.
struct Cell {
    float F1 = 0;            // distance to the nearest feature point
    float F2 = 0;            // distance to the second nearest
    float Border = 0;        // distance to the nearest cell border (exact, not F2 - F1)
    std::uint32_t Id = 0;    // hash of the nearest cell, stable per cell
    Vec2 Center;             // the nearest feature point, in noise space
};

// The Worley cell around (x, y): one feature point per unit square, scattered by `jitter` (0..1).
Cell Worley(float x, float y, std::uint32_t seed, float jitter = 0.9f);

// A small deterministic random number generator (PCG32) for scattering things.
class Rng {
public:
    // A generator started from `seed`.
    explicit Rng(std::uint64_t seed);
    // The next 32 random bits.
    std::uint32_t Next();
    // A float in 0..1.
    float Unit();
    // A float in lo..hi.
    float Range(float lo, float hi);
    // An integer in lo..hi inclusive.
    int Int(int lo, int hi);

private:
    std::uint64_t state_;
};

}  // namespace gen::pic
