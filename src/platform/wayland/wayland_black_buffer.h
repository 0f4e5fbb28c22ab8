// A black picture in shared memory for the toplevels over monitors without a tunnel.
#pragma once

struct wl_buffer;
struct wl_shm;

namespace drellion {

// A black XRGB8888 buffer of `width` × `height`; null when the memory cannot be had. The
// pages are never written: a new memfd reads as zeros, which is black.
wl_buffer* MakeBlackBuffer(wl_shm* shm, int width, int height);

}  // namespace drellion
