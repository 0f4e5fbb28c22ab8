// Premultiplied RGBA float canvases that the emblem pictures are composed on.
#pragma once

#include <vector>

#include "common/image.h"

namespace gen::emblem {

// A colour with its channels already multiplied by its coverage A (all 0..1).
struct Premul {
    float R = 0, G = 0, B = 0, A = 0;
};

// `color` at coverage `alpha`, premultiplied.
inline Premul Solid(Color color, float alpha = 1.0f) {
    return {color.R * alpha, color.G * alpha, color.B * alpha, alpha};
}

// `top` laid over `bottom`.
inline Premul Over(const Premul& top, const Premul& bottom) {
    const float k = 1.0f - top.A;
    return {top.R + bottom.R * k, top.G + bottom.G * k, top.B + bottom.B * k, top.A + bottom.A * k};
}

// Linear blend between two colours, t = 0 gives `a`.
inline Color Mix(Color a, Color b, float t) {
    return {a.R + (b.R - a.R) * t, a.G + (b.G - a.G) * t, a.B + (b.B - a.B) * t};
}

// A width × height canvas of premultiplied pixels, top row first, fully transparent at first.
struct Layer {
    int Width = 0;
    int Height = 0;
    std::vector<Premul> Pixels;

    // A transparent canvas of the given size.
    Layer(int width, int height)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height) {}

    // Pixel (x, y); x and y must lie inside.
    Premul& At(int x, int y) { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
    // Pixel (x, y), read-only.
    const Premul& At(int x, int y) const { return Pixels[static_cast<std::size_t>(y) * Width + x]; }
};

// Lays `source` over `target` with the source's top-left corner at (left, top); clips at the edges.
void CompositeOver(Layer& target, const Layer& source, int left, int top);

// The layer as an 8-bit picture with straight (not premultiplied) alpha.
RgbaImage ToStraightRgba(const Layer& layer);

// The colours of an opaque layer as an 8-bit RGB picture.
RgbImage FlattenToRgb(const Layer& layer);

}  // namespace gen::emblem
