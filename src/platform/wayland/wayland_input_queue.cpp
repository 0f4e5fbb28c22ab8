// The shared queue, read by the show's thread or by the watching thread.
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
    outputs_.emplace(connection_.Display(), queue_);
    // The seat's devices and the outputs; the keyboard's keymap follows on this queue before any key.
    wl_display_roundtrip_queue(connection_.Display(), queue_);
}

WaylandInputQueue::~WaylandInputQueue() {
    Release();
    {
        const std::lock_guard<std::mutex> lock(lock_);
        outputs_.reset();
    }
    if (queue_) wl_event_queue_destroy(queue_);
    if (ready_ >= 0) close(ready_);
}

void WaylandInputQueue::Release() {
    const std::lock_guard<std::mutex> lock(lock_);
    seat_.reset();
}

bool WaylandInputQueue::DispatchLocked(bool& failed) {
    const std::size_t before = read_.size();
    failed = wl_display_dispatch_queue_pending(connection_.Display(), queue_) < 0;
    // The last output gone: the show has nowhere to be, and ends as if its window was closed.
    if (outputs_ && outputs_->TakeNoneLeft()) read_.push_back({EventKind::Close});
    CopyForWatch(before);
    return read_.size() > before;
}

void WaylandInputQueue::WakeShow() {
    if (ready_ < 0) return;
    const std::uint64_t one = 1;
    (void)!write(ready_, &one, sizeof one);
}

bool WaylandInputQueue::DispatchQueue(std::deque<Event>& seen) {
    bool brought = false;
    bool failed = false;
    {
        const std::lock_guard<std::mutex> lock(lock_);
        brought = DispatchLocked(failed);
        // Whichever thread dispatched them, the watching thread gets every event in its order:
        // a Space's release read by the show's thread still reaches its rules.
        seen.insert(seen.end(), forWatch_.begin(), forWatch_.end());
        forWatch_.clear();
    }
    // What the listeners answered (a black window's commit) goes out now.
    connection_.Flush();
    if (brought) WakeShow();
    return !failed;
}

void WaylandInputQueue::TakeInto(std::deque<Event>& pending) {
    if (ready_ >= 0) {
        std::uint64_t count = 0;
        (void)!read(ready_, &count, sizeof count);
    }
    {
        const std::lock_guard<std::mutex> lock(lock_);
        // What the show's own reads left on the queue runs here (no thread may watch at all); the
        // watching thread gets it at its next read.
        bool failed = false;
        DispatchLocked(failed);
        pending.insert(pending.end(), read_.begin(), read_.end());
        read_.clear();
    }
    connection_.Flush();
}

void WaylandInputQueue::Pump() {
    bool brought = false;
    {
        const std::lock_guard<std::mutex> lock(lock_);
        bool failed = false;
        brought = DispatchLocked(failed);
    }
    connection_.Flush();
    if (brought) WakeShow();
}

bool WaylandInputQueue::PumpUntil(const std::function<bool()>& done) {
    wl_display* display = connection_.Display();
    for (;;) {
        {
            const std::lock_guard<std::mutex> lock(lock_);
            bool failed = false;
            if (DispatchLocked(failed)) WakeShow();
            if (failed) return false;
            if (done()) return true;
        }
        if (connection_.Lost()) return false;
        // Announced as a reader like the watching thread: whichever reads last reads for both.
        if (wl_display_prepare_read_queue(display, queue_) != 0) continue;
        {
            // The watching thread may have dispatched what was read before: nothing is read
            // from here until this thread reads too.
            const std::lock_guard<std::mutex> lock(lock_);
            if (done()) {
                wl_display_cancel_read(display);
                return true;
            }
        }
        connection_.Flush();
        pollfd wait{wl_display_get_fd(display), POLLIN, 0};
        poll(&wait, 1, 100);
        if ((wait.revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
            if (wl_display_read_events(display) < 0) return false;
        } else {
            wl_display_cancel_read(display);
        }
    }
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
