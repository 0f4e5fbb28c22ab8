// Compositing and conversion of the premultiplied canvases the emblem pictures are built on.
#include "emblem/layer.h"

namespace gen::emblem {

// Blends premultiplied layers pixel by pixel, and turns a finished layer into 8-bit pixels, either
// with its colour divided by its coverage or with the coverage dropped. Source pixels that land
// outside the target are skipped, so negative offsets are allowed.
void CompositeOver(Layer& target, const Layer& source, int left, int top) {
    for (int y = 0; y < source.Height; ++y) {
        const int ty = top + y;
        if (ty < 0 || ty >= target.Height) continue;
        for (int x = 0; x < source.Width; ++x) {
            const int tx = left + x;
            if (tx < 0 || tx >= target.Width) continue;
            target.At(tx, ty) = Over(source.At(x, y), target.At(tx, ty));
        }
    }
}

RgbaImage ToStraightRgba(const Layer& layer) {
    RgbaImage out(layer.Width, layer.Height);
    for (int y = 0; y < layer.Height; ++y) {
        for (int x = 0; x < layer.Width; ++x) {
            const Premul& p = layer.At(x, y);
            std::uint8_t* o = out.At(x, y);
            const std::uint8_t alpha = ToByte(p.A);
            // Testing the converted byte keeps the divisions below away from zero coverage and
            // gives invisible pixels one uniform value.
            if (alpha == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // For example, half-covered red is held as R 0.5 and A 0.5, and 0.5 / 0.5 restores
            // 1.0.
            o[0] = ToByte(p.R / p.A);
            o[1] = ToByte(p.G / p.A);
            o[2] = ToByte(p.B / p.A);
            o[3] = alpha;
        }
    }
    return out;
}

RgbImage FlattenToRgb(const Layer& layer) {
    RgbImage out(layer.Width, layer.Height);
    for (int y = 0; y < layer.Height; ++y) {
        for (int x = 0; x < layer.Width; ++x) {
            const Premul& p = layer.At(x, y);
            std::uint8_t* o = out.At(x, y);
            // Coverage is not read here, so a partly covered pixel comes out as if laid over
            // black.
            o[0] = ToByte(p.R);
            o[1] = ToByte(p.G);
            o[2] = ToByte(p.B);
        }
    }
    return out;
}

}  // namespace gen::emblem
