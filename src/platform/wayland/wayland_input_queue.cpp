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
        CopyForWatch(before);
        // Whichever thread dispatched them, the watching thread gets every event in its order:
        // a Space's release read by the show's thread still reaches its rules.
        seen.insert(seen.end(), forWatch_.begin(), forWatch_.end());
        forWatch_.clear();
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
    // What the show's own reads left on the queue runs here (no thread may watch at all); the
    // watching thread gets it at its next read.
    const std::size_t before = read_.size();
    wl_display_dispatch_queue_pending(connection_.Display(), queue_);
    CopyForWatch(before);
    pending.insert(pending.end(), read_.begin(), read_.end());
    read_.clear();
}

void WaylandInputQueue::CopyForWatch(std::size_t before) {
    // A watching thread that ended reads no more: the oldest go past a bound.
    constexpr std::size_t Longest = 4096;
    if (!watching_) return;
    forWatch_.insert(forWatch_.end(), read_.begin() + static_cast<std::ptrdiff_t>(before), read_.end());
    while (forWatch_.size() > Longest) forWatch_.pop_front();
}

bool WaylandInputQueue::Await(int ms, std::deque<Event>& seen) {
    if (!named_) {
        named_ = true;
        prctl(PR_SET_NAME, WaylandWatchThreadName);
        const std::lock_guard<std::mutex> lock(lock_);
        watching_ = true;  // from here on every event is kept for this thread too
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
