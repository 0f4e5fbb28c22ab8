// The seat's input on an event queue of its own, so that a thread beside the show's can read
// the user's keys, clicks and moves from the show's connection whatever the show's thread is
// doing (loading the GL driver, drawing a frame), while the show's thread still gets every one
// of them for its frame loop.
#pragma once

#include <deque>
#include <mutex>
#include <optional>

#include "platform/events.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_seat.h"

struct wl_event_queue;

namespace drellion {

// The name the thread that reads the seat's queue takes (top -H shows it; tests wait for it).
inline constexpr char WaylandWatchThreadName[] = "drellion-watch";

// The seat, its queue and the input read from it. The queue is dispatched by either thread,
// one at a time under a lock, and its listeners (the keyboard's XKB state with them) run only
// under that lock.
class WaylandInputQueue {
public:
    // Binds the connection's first seat on a queue of its own and reads its devices and keymap.
    explicit WaylandInputQueue(WaylandConnection& connection);
    ~WaylandInputQueue();
    WaylandInputQueue(const WaylandInputQueue&) = delete;
    WaylandInputQueue& operator=(const WaylandInputQueue&) = delete;

    // The show's thread: moves the input read so far, by either thread, to the back of `pending`.
    void TakeInto(std::deque<Event>& pending);
    // Readable while input read by the other thread waits for TakeInto: the show's waits
    // include it.
    int ReadyFd() const { return ready_; }
    // The watching thread: waits at most `ms` for a stop signal or the seat's input; the input
    // read goes to the back of `seen` as well as to the show's thread. True on a stop signal.
    bool Await(int ms, std::deque<Event>& seen);
    // Lets the seat go (the show's thread, at the end of the show); the queue then stays empty.
    void Release();

private:
    // The watching thread: dispatches the queue under the lock; what it brings goes to the back
    // of `seen` too and wakes the show's thread. False once the connection broke.
    bool DispatchQueue(std::deque<Event>& seen);

    WaylandConnection& connection_;
    wl_event_queue* queue_ = nullptr;
    int ready_ = -1;  // an eventfd
    std::mutex lock_;
    // Appends what the listeners brought since `before` (an index in read_) to forWatch_ once a
    // thread watches; under lock_.
    void CopyForWatch(std::size_t before);

    std::deque<Event> read_;      // under lock_: the listeners' output, until TakeInto
    std::deque<Event> forWatch_;  // under lock_: the same, in the same order, until the watching thread's next read
    bool watching_ = false;       // under lock_: a thread watches (it called Await)
    std::optional<WaylandSeat> seat_;  // under lock_ once the watching thread may run
    bool readFailed_ = false;  // the watching thread's: the connection broke under it
    bool named_ = false;       // the watching thread's: it took its name
};

}  // namespace drellion
