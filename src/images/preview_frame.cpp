// Stretching the preview picture to the preview area.
#include "images/preview_frame.h"

#include <algorithm>
#include <cstdint>

namespace drellion {

// Nearest-pixel scaling: the loops walk the target pixels and work back to one source pixel for
// each, without blending, so the exact test for blue sees unmixed source colours. A zero or
// negative side returns a 0 × 0 picture before any division by the size.
RgbPicture PreviewFrame(const RgbPicture& picture, int width, int height) {
    RgbPicture frame;
    if (width <= 0 || height <= 0 || picture.Width <= 0 || picture.Height <= 0) return frame;
    frame.Width = width;
    frame.Height = height;
    frame.Pixels.resize(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y) {
        const int sourceY = static_cast<int>((2 * static_cast<std::int64_t>(y) + 1) * picture.Height / (2 * height));
        for (int x = 0; x < width; ++x) {
            // Doubling both sides of the fraction aims at the pixel's centre: 4 columns shrunk to
            // 2 give 1 and 3, and the result stays below picture.Width.
            const int sourceX = static_cast<int>((2 * static_cast<std::int64_t>(x) + 1) * picture.Width / (2 * width));
            const std::uint8_t* source = picture.At(sourceX, sourceY);
            std::uint8_t* target = frame.At(x, y);
            const bool pureBlue = source[0] == 0 && source[1] == 0 && source[2] == 255;
            if (pureBlue) {
                std::fill(target, target + 3, std::uint8_t{255});
            } else {
                std::copy(source, source + 3, target);
            }
        }
    }
    return frame;
}

}  // namespace drellion
