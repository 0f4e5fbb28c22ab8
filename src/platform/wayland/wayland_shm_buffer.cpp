// Buffers in sealed-size memfds the compositor maps.
#include "platform/wayland/wayland_shm_buffer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace drellion {

// Makes a memfd of the picture's size, lets the painter fill it through a temporary mapping, seals
// the size and wraps the memory in a wl_buffer that the caller then owns. Failures on the way give
// null, and the black buffer is the same path without a painter.
wl_buffer* MakeShmBuffer(wl_shm* shm, const char* name, int width, int height, const ShmPainter& paint) {
    if (!shm || width <= 0 || height <= 0) return nullptr;
    // Widened before multiplying, since a pool's size is a signed 32-bit number: 32768 × 16384 × 4
    // is 2147483648, one too many, and is refused.
    const std::int64_t size = static_cast<std::int64_t>(width) * height * 4;
    if (size > INT32_MAX) return nullptr;
    const int fd = memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (fd < 0) return nullptr;
    wl_buffer* buffer = nullptr;
    bool ready = ftruncate(fd, size) == 0;
    if (ready && paint) {
        void* memory = mmap(nullptr, static_cast<std::size_t>(size), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        ready = memory != MAP_FAILED;
        if (ready) {
            paint(static_cast<std::uint8_t*>(memory), static_cast<std::size_t>(width) * 4);
            munmap(memory, static_cast<std::size_t>(size));
        }
    }
    if (ready) {
        // The compositor maps the size given: it can neither shrink nor grow under it.
        fcntl(fd, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_SEAL);
        wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<std::int32_t>(size));
        buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
        wl_shm_pool_destroy(pool);  // the buffer keeps the memory
    }
    // libwayland duplicated the descriptor when the request was made, so this one can go.
    close(fd);
    return buffer;
}

wl_buffer* MakeBlackBuffer(wl_shm* shm, int width, int height) {
    return MakeShmBuffer(shm, "drellion-black", width, height, {});
}

}  // namespace drellion
