// Pictures in shared memory for the compositor: the loading screen before GL, and the black of
// the toplevels over monitors without a tunnel.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

struct wl_buffer;
struct wl_shm;

namespace drellion {

// Paints an XRGB8888 picture: its first pixel and the bytes of a row.
using ShmPainter = std::function<void(std::uint8_t* pixels, std::size_t stride)>;

// An XRGB8888 buffer of `width` × `height` in a memfd whose size is sealed, painted by `paint`
// (when given) before the compositor sees it; null when the memory cannot be had.
wl_buffer* MakeShmBuffer(wl_shm* shm, const char* name, int width, int height, const ShmPainter& paint);

// A black buffer: its pages are never written, and a new memfd reads as zeros, which is black.
wl_buffer* MakeBlackBuffer(wl_shm* shm, int width, int height);

}  // namespace drellion
