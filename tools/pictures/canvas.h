// Float working surfaces of the pictures: scalar fields, colour canvases and colour arithmetic.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/image.h"

namespace gen::pic {

// Sum of two colours.
inline Color operator+(Color a, Color b) { return {a.R + b.R, a.G + b.G, a.B + b.B}; }
// Difference of two colours.
inline Color operator-(Color a, Color b) { return {a.R - b.R, a.G - b.G, a.B - b.B}; }
// Channel-wise product (tinting).
inline Color operator*(Color a, Color b) { return {a.R * b.R, a.G * b.G, a.B * b.B}; }
// A colour scaled by k.
inline Color operator*(Color a, float k) { return {a.R * k, a.G * k, a.B * k}; }
// A colour scaled by k.
inline Color operator*(float k, Color a) { return a * k; }
// Adds b to a in place.
inline Color& operator+=(Color& a, Color b) { return a = a + b; }

// Linear blend from a (t = 0) to b (t = 1).
inline Color Mix(Color a, Color b, float t) { return a + (b - a) * t; }
// A colour from 0xRRGGBB.
inline Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 255u) / 255.0f, static_cast<float>((rgb >> 8) & 255u) / 255.0f,
            static_cast<float>(rgb & 255u) / 255.0f};
}
// Rec. 709 luminance of a colour.
inline float Luma(Color c) { return 0.2126f * c.R + 0.7152f * c.G + 0.0722f * c.B; }
// v clamped to 0..1.
inline float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// Hermite step from 0 at e0 to 1 at e1.
inline float Smoothstep(float e0, float e1, float v) {
    const float t = Clamp01((v - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}
// Fractional part, always 0..1.
inline float Fract(float v) { return v - std::floor(v); }

// A scalar field the size of a picture (heights, densities, masks), row-major, top row first.
struct Field {
    int Width = 0;
    int Height = 0;
    std::vector<float> Values;

    Field() = default;
    // A field of the given size filled with `fill`.
    Field(int width, int height, float fill = 0.0f)
        : Width(width), Height(height), Values(static_cast<std::size_t>(width) * height, fill) {}

    // The value at (x, y), which must lie inside.
    float& At(int x, int y) { return Values[static_cast<std::size_t>(y) * Width + x]; }
    // The value at (x, y), read-only.
    float At(int x, int y) const { return Values[static_cast<std::size_t>(y) * Width + x]; }
    // The value at (x, y) with coordinates clamped to the edges.
    float Clamped(int x, int y) const {
        return At(std::clamp(x, 0, Width - 1), std::clamp(y, 0, Height - 1));
    }
    // Bilinear sample at a fractional position, edges clamped.
    float Sample(float x, float y) const;
};

// A colour canvas the size of a picture, row-major, top row first.
struct Canvas {
    int Width = 0;
    int Height = 0;
    std::vector<Color> Pixels;

    Canvas() = default;
    // A canvas of the given size filled with `fill`.
    Canvas(int width, int height, Color fill = {})
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height, fill) {}

    // The colour at (x, y), which must lie inside.
    Color& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    // The colour at (x, y), read-only.
    const Color& At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// A field blurred by three passes of a box of the given radius (close to a Gaussian).
Field Blur(const Field& field, int radius);

// A canvas blurred by three passes of a box of the given radius.
Canvas Blur(const Canvas& canvas, int radius);

// Adds a soft glow: the parts of `canvas` brighter than `threshold`, blurred, times `strength`.
void Bloom(Canvas& canvas, float threshold, int radius, float strength);

// Rescales a field linearly so its minimum becomes 0 and its maximum 1.
void Normalize(Field& field);

}  // namespace gen::pic
