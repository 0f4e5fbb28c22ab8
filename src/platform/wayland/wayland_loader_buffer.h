// The loading screen in a shared-memory buffer, put on the tunnel's surfaces before EGL (and
// with it the GL driver) is set up.
#pragma once

#include "display/monitor_layout.h"
#include "images/loader_scene.h"

struct wl_buffer;
struct wl_shm;

namespace drellion {

// An XRGB8888 buffer of `width` × `height` showing the part `area` of the loading screen of
// `scene` drawn over a frame of frameWidth × frameHeight (the part stretched to the buffer
// when their sizes differ); null when the memory cannot be had.
wl_buffer* MakeLoaderBuffer(wl_shm* shm, const LoaderScene& scene, int frameWidth, int frameHeight,
                            const PixelRect& area, int width, int height);

}  // namespace drellion
