// Felzenszwalb–Huttenlocher distance transform: a lower envelope of parabolas, one pass per axis.
#include "font/distance_transform.h"

#include <limits>

namespace gen::font {
namespace {

// Computes squared distances in two passes: down the columns first, then along the rows over the
// column results, so the squared offsets of both axes add up. Set cells start at 0 and the others
// at kFar, and the lines share scratch buffers sized for the longer side.
constexpr float kFar = 1e20f;

// One-dimensional squared distance transform of `f` (n samples, `stride` apart) in place.
void TransformLine(float* f, int n, int stride, std::vector<double>& values, std::vector<int>& apex,
                   std::vector<double>& bounds) {
    // Copied out first, because the last loop overwrites f while it still needs the original
    // samples.
    for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i)] = f[static_cast<std::ptrdiff_t>(i) * stride];
    // Where the parabola rooted at q overtakes the one rooted at v.
    const auto crossing = [&values](int q, int v) {
        const double fq = values[static_cast<std::size_t>(q)] + static_cast<double>(q) * q;
        const double fv = values[static_cast<std::size_t>(v)] + static_cast<double>(v) * v;
        // With values of 0 at v = 0 and q = 4 this gives 16 / 8 = 2, the midpoint.
        return (fq - fv) / (2.0 * (q - v));
    };
    std::size_t k = 0;
    apex[0] = 0;
    bounds[0] = -std::numeric_limits<double>::infinity();
    bounds[1] = std::numeric_limits<double>::infinity();
    for (int q = 1; q < n; ++q) {
        double s = crossing(q, apex[k]);
        // A crossing at or before the start of the top parabola's span means that parabola is
        // nowhere lowest, so it is dropped. The minus infinity in bounds[0] stops k from going
        // below 0.
        while (s <= bounds[k]) {
            --k;
            s = crossing(q, apex[k]);
        }
        ++k;
        apex[k] = q;
        bounds[k] = s;
        bounds[k + 1] = std::numeric_limits<double>::infinity();
    }
    k = 0;
    // Since q only grows, k never has to move back, and the infinite last bound ends its advance.
    for (int q = 0; q < n; ++q) {
        while (bounds[k + 1] < static_cast<double>(q)) ++k;
        const int root = apex[k];
        const double d = q - root;
        f[static_cast<std::ptrdiff_t>(q) * stride] = static_cast<float>(d * d + values[static_cast<std::size_t>(root)]);
    }
}

}  // namespace

std::vector<float> SquaredDistanceToInk(const std::vector<std::uint8_t>& inside, int width, int height) {
    std::vector<float> field(inside.size());
    for (std::size_t i = 0; i < inside.size(); ++i) field[i] = inside[i] != 0 ? 0.0f : kFar;
    const int longest = width > height ? width : height;
    std::vector<double> values(static_cast<std::size_t>(longest));
    std::vector<int> apex(static_cast<std::size_t>(longest));
    // One entry more than the samples, since n parabolas have n + 1 bounds.
    std::vector<double> bounds(static_cast<std::size_t>(longest) + 1);
    for (int x = 0; x < width; ++x) TransformLine(field.data() + x, height, width, values, apex, bounds);
    for (int y = 0; y < height; ++y) {
        TransformLine(field.data() + static_cast<std::ptrdiff_t>(y) * width, width, 1, values, apex, bounds);
    }
    return field;
}

}  // namespace gen::font
