// The black buffer in a sealed-size memfd.
#include "platform/wayland/wayland_black_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>

namespace drellion {

wl_buffer* MakeBlackBuffer(wl_shm* shm, int width, int height) {
    if (!shm || width <= 0 || height <= 0) return nullptr;
    // Four bytes a pixel, multiplied in 64 bits so the product cannot wrap: 3840 × 2160 gives
    // 33,177,600 bytes, while 32768 × 32768 gives 4 GiB and is refused below, because wl_shm takes
    // a signed 32-bit size.
    const std::int64_t size = static_cast<std::int64_t>(width) * height * 4;
    if (size > INT32_MAX) return nullptr;
    const int fd = memfd_create("drellion-black", MFD_CLOEXEC);
    if (fd < 0) return nullptr;
    wl_buffer* buffer = nullptr;
    if (ftruncate(fd, size) == 0) {
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
        buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);  // the buffer keeps the memory
    }
    // libwayland duplicates the descriptor when it queues the pool request, so this one is closed
    // on success and failure alike.
    close(fd);
    return buffer;
}

}  // namespace drellion
