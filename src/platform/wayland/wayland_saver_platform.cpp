// The Wayland show and the desk's music claim.
#include "platform/wayland/wayland_saver_platform.h"

#include <cstdlib>

#include "platform/wayland/wayland_show.h"
#include "display/server_key.h"
#include "platform/linux/linux_shared_record.h"

namespace drellion {

std::unique_ptr<ShowPlatform> WaylandSaverPlatform::OpenShow(MonitorMode monitors) {
    return std::make_unique<WaylandShowPlatform>(monitors);
}

bool WaylandSaverPlatform::ClaimDeskMusic() {
    // The lock is held through a descriptor of its own: asking again from this process would
    // be refused by its own lock.
    if (musicClaimed_) return true;
    const char* display = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    musicClaimed_ =
        LockForProcessLife(SharedRecordPath("music", WaylandServerKey(display ? display : "", runtime ? runtime : "")));
    return musicClaimed_;
}

}  // namespace drellion
