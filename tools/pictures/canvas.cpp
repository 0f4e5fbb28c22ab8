// Blurs, bloom and normalising of the float working surfaces.
#include "canvas.h"

namespace gen::pic {
namespace {

// One box pass along rows (horizontal) or columns of a row-major array of T.
template <typename T>
void BoxPass(std::vector<T>& values, int width, int height, int radius, bool horizontal) {
    const int length = horizontal ? width : height;
    const int lines = horizontal ? height : width;
    std::vector<T> line(static_cast<std::size_t>(length));
    const float scale = 1.0f / static_cast<float>(2 * radius + 1);
    for (int l = 0; l < lines; ++l) {
        // The index of element i of line l.
        const auto index = [&](int i) {
            // Positions beyond either end repeat the edge element, so the window always holds 2 *
            // radius + 1 values and borders don't darken.
            i = std::clamp(i, 0, length - 1);
            return horizontal ? static_cast<std::size_t>(l) * width + i : static_cast<std::size_t>(i) * width + l;
        };
        T sum{};
        for (int i = -radius; i <= radius; ++i) sum = sum + values[index(i)];
        for (int i = 0; i < length; ++i) {
            line[static_cast<std::size_t>(i)] = sum * scale;
            sum = sum + values[index(i + radius + 1)] - values[index(i - radius)];
        }
        // Results are copied back only once the line is done, because the sliding sum still
        // subtracts original values behind the current element.
        for (int i = 0; i < length; ++i) values[index(i)] = line[static_cast<std::size_t>(i)];
    }
}

// Three box passes each way over a row-major array.
template <typename T>
void TripleBox(std::vector<T>& values, int width, int height, int radius) {
    if (radius <= 0) return;
    // Repeated box passes approach a Gaussian. Radius 4 gives a variance of 80 / 12 per pass, 20
    // after three, so a sigma of about 4.5 pixels.
    for (int pass = 0; pass < 3; ++pass) {
        BoxPass(values, width, height, radius, true);
        BoxPass(values, width, height, radius, false);
    }
}

}  // namespace

float Field::Sample(float x, float y) const {
    // Floor, unlike a plain cast, rounds negative coordinates down and keeps u and v within 0..1:
    // x = -0.25 gives ix = -1 and u = 0.75.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const float u = x - fx, v = y - fy;
    const float top = Clamped(ix, iy) * (1 - u) + Clamped(ix + 1, iy) * u;
    const float bottom = Clamped(ix, iy + 1) * (1 - u) + Clamped(ix + 1, iy + 1) * u;
    return top * (1 - v) + bottom * v;
}

Field Blur(const Field& field, int radius) {
    Field out = field;
    TripleBox(out.Values, out.Width, out.Height, radius);
    return out;
}

Canvas Blur(const Canvas& canvas, int radius) {
    Canvas out = canvas;
    TripleBox(out.Pixels, out.Width, out.Height, radius);
    return out;
}

// Works in place, but the bright parts are extracted and blurred in full before anything is added
// back, so the glow never feeds itself.
void Bloom(Canvas& canvas, float threshold, int radius, float strength) {
    Canvas bright(canvas.Width, canvas.Height);
    for (std::size_t i = 0; i < canvas.Pixels.size(); ++i) {
        const Color c = canvas.Pixels[i];
        const float excess = std::max(0.0f, std::max({c.R, c.G, c.B}) - threshold);
        const float peak = std::max({c.R, c.G, c.B, 1e-4f});
        // Scaling all channels alike keeps the hue and leaves the brightest channel equal to the
        // excess. At threshold 0.8, (1, 0.5, 0.25) becomes (0.2, 0.1, 0.05). The small floor on
        // peak avoids dividing by zero on black pixels.
        bright.Pixels[i] = c * (excess / peak);
    }
    const Canvas wide = Blur(bright, radius);
    for (std::size_t i = 0; i < canvas.Pixels.size(); ++i) canvas.Pixels[i] += wide.Pixels[i] * strength;
}

void Normalize(Field& field) {
    // The field must hold at least one value, since both iterators are dereferenced.
    const auto [lo, hi] = std::minmax_element(field.Values.begin(), field.Values.end());
    // The extremes are copied out first because the loop overwrites the elements they point to. A
    // constant field becomes all zeros, thanks to the minimum span.
    const float low = *lo, span = std::max(*hi - *lo, 1e-6f);
    for (float& v : field.Values) v = (v - low) / span;
}

}  // namespace gen::pic
