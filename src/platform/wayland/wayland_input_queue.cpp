// The seat's queue, read by the show's thread or by the watching thread.
#include "platform/wayland/wayland_input_queue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cstdint>

#include "platform/linux/linux_signals.h"

namespace drellion {

WaylandInputQueue::WaylandInputQueue(WaylandConnection& connection) : connection_(connection) {
    queue_ = wl_display_create_queue(connection_.Display());
    ready_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    seat_.emplace(connection_.Registry(), connection_.SeatName(), connection_.SeatVersion(), queue_, read_);
    // The seat's devices; the keyboard's keymap follows on this queue before any key.
    wl_display_roundtrip_queue(connection_.Display(), queue_);
}

WaylandInputQueue::~WaylandInputQueue() {
    Release();
    if (queue_) wl_event_queue_destroy(queue_);
    if (ready_ >= 0) close(ready_);
}

void WaylandInputQueue::Release() {
    const std::lock_guard<std::mutex> lock(lock_);
    seat_.reset();
}

bool WaylandInputQueue::DispatchQueue(std::deque<Event>& seen) {
    bool brought = false;
    bool dispatched = true;
    {
        const std::lock_guard<std::mutex> lock(lock_);
        const std::size_t before = read_.size();
        dispatched = wl_display_dispatch_queue_pending(connection_.Display(), queue_) >= 0;
        brought = read_.size() > before;
        seen.insert(seen.end(), read_.begin() + static_cast<std::ptrdiff_t>(before), read_.end());
    }
    if (brought && ready_ >= 0) {
        const std::uint64_t one = 1;
        (void)!write(ready_, &one, sizeof one);
    }
    return dispatched;
}

void WaylandInputQueue::TakeInto(std::deque<Event>& pending) {
    if (ready_ >= 0) {
        std::uint64_t count = 0;
        (void)!read(ready_, &count, sizeof count);
    }
    const std::lock_guard<std::mutex> lock(lock_);
    // What the show's own reads left on the queue runs here: no thread may watch at all.
    wl_display_dispatch_queue_pending(connection_.Display(), queue_);
    pending.insert(pending.end(), read_.begin(), read_.end());
    read_.clear();
}

bool WaylandInputQueue::Await(int ms, std::deque<Event>& seen) {
    if (!named_) {
        named_ = true;
        prctl(PR_SET_NAME, WaylandWatchThreadName);
    }
    if (StopSignalled()) return true;
    if (readFailed_ || connection_.Lost()) return AwaitStopSignal(ms);
    wl_display* display = connection_.Display();
    // libwayland's reading by several threads: each announces its read, the last of them reads
    // the socket for all, and each dispatches its own queue. What another thread read onto this
    // queue meanwhile is dispatched first.
    while (wl_display_prepare_read_queue(display, queue_) != 0) {
        if (!DispatchQueue(seen)) {
            readFailed_ = true;
            return AwaitStopSignal(ms);
        }
    }
    connection_.Flush();  // the seat's own requests (the hidden cursor)
    pollfd waits[2] = {{StopSignalFd(), POLLIN, 0}, {wl_display_get_fd(display), POLLIN, 0}};
    // Input already seen ends the wait at once: the core judges it now.
    poll(waits, 2, seen.empty() ? ms : 0);
    if ((waits[1].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        if (wl_display_read_events(display) < 0) readFailed_ = true;
    } else {
        wl_display_cancel_read(display);
    }
    if (StopSignalled()) return true;
    if (!readFailed_ && !DispatchQueue(seen)) readFailed_ = true;
    return false;
}

}  // namespace drellion
