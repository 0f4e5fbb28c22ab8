// The loading screen as 32-bit pixels in a window system's own layout, for shells that put it
// on screen as an image before any GL driver is loaded.
#pragma once

#include <cstddef>
#include <cstdint>

#include "images/loader_scene.h"

namespace drellion {

// Where red, green and blue sit in a 32-bit pixel word (a mask narrower than 8 bits takes the
// channel's top bits, a wider one the channel in its top 8).
struct PixelMasks {
    std::uint32_t Red = 0;
    std::uint32_t Green = 0;
    std::uint32_t Blue = 0;
};

// XRGB8888: red in bits 16..23, blue in the lowest byte (most X servers' TrueColor visual,
// Wayland's wl_shm format that every compositor takes).
inline constexpr PixelMasks XrgbMasks{0x00ff0000u, 0x0000ff00u, 0x000000ffu};

// Writes the loading screen of `scene` over width × height pixel words at `pixels` (rows top
// first, `strideBytes` apart, words in this machine's byte order): the loader picture
// stretched bilinearly over the whole area, the corners pixel for pixel with their key colour
// left out; the same picture as ComposeLoaderScreen, within one step of a channel. The
// bits outside the masks are 0; bytes past width × 4 in a row are left alone.
void DrawLoaderPixels(const LoaderScene& scene, int width, int height, const PixelMasks& masks, std::uint8_t* pixels,
                      std::size_t strideBytes);

}  // namespace drellion
