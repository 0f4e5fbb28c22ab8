// The loading screen drawn by the core straight into a sealed-size memfd the compositor maps.
#include "platform/wayland/wayland_loader_buffer.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "images/loader_pixels.h"
#include "platform/wayland/wayland_shm_buffer.h"

namespace drellion {
namespace {

// Fills `pixels` (width × height words, `stride` bytes a row) with the part `area` of the
// loading screen drawn over the whole frame.
void PaintLoaderPart(const LoaderScene& scene, int frameWidth, int frameHeight, const PixelRect& area, int width,
                     int height, std::uint8_t* pixels, std::size_t stride) {
    if (area.X == 0 && area.Y == 0 && area.Width == frameWidth && area.Height == frameHeight &&
        width == frameWidth && height == frameHeight) {
        DrawLoaderPixels(scene, width, height, XrgbMasks, pixels, stride);
        return;
    }
    // One output of several: the whole frame first, then the output's part, nearest pixel.
    const std::size_t frameStride = static_cast<std::size_t>(frameWidth) * 4;
    std::vector<std::uint8_t> frame(frameStride * static_cast<std::size_t>(frameHeight));
    DrawLoaderPixels(scene, frameWidth, frameHeight, XrgbMasks, frame.data(), frameStride);
    for (int y = 0; y < height; ++y) {
        int sy = area.Y + static_cast<int>(static_cast<long long>(y) * area.Height / height);
        sy = sy < 0 ? 0 : sy >= frameHeight ? frameHeight - 1 : sy;
        for (int x = 0; x < width; ++x) {
            int sx = area.X + static_cast<int>(static_cast<long long>(x) * area.Width / width);
            sx = sx < 0 ? 0 : sx >= frameWidth ? frameWidth - 1 : sx;
            std::memcpy(pixels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4,
                        frame.data() + static_cast<std::size_t>(sy) * frameStride + static_cast<std::size_t>(sx) * 4, 4);
        }
    }
}

}  // namespace

wl_buffer* MakeLoaderBuffer(wl_shm* shm, const LoaderScene& scene, int frameWidth, int frameHeight,
                            const PixelRect& area, int width, int height) {
    if (frameWidth <= 0 || frameHeight <= 0) return nullptr;
    return MakeShmBuffer(shm, "drellion-loader", width, height, [&](std::uint8_t* pixels, std::size_t stride) {
        PaintLoaderPart(scene, frameWidth, frameHeight, area, width, height, pixels, stride);
    });
}

}  // namespace drellion
