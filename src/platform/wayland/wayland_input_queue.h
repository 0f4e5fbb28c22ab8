// The seat's input and the show's windows' events (their configures and closes, the black
// windows' frames, the last output going away) on an event queue of their own, so that a thread
// beside the show's can read them from the show's connection whatever the show's thread is
// doing (loading the GL driver, drawing a frame), while the show's thread still gets every
// input event for its frame loop.
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/events.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_output_watch.h"
#include "platform/wayland/wayland_seat.h"

struct wl_event_queue;

namespace drellion {

// The name the thread that reads the seat's queue takes (top -H shows it; tests wait for it).
inline constexpr char WaylandWatchThreadName[] = "drellion-watch";

// The seat, the queue and the events read from it. The queue is dispatched by either thread,
// one at a time under a lock, and its listeners (the keyboard's XKB state, the windows'
// configures and paints) run only under that lock.
class WaylandInputQueue {
public:
    // Binds the connection's first seat on a queue of its own and reads its devices, its keymap
    // and the outputs there are.
    explicit WaylandInputQueue(WaylandConnection& connection);
    ~WaylandInputQueue();
    WaylandInputQueue(const WaylandInputQueue&) = delete;
    WaylandInputQueue& operator=(const WaylandInputQueue&) = delete;

    // The queue, for objects whose events either thread reads.
    wl_event_queue* Queue() const { return queue_; }
    // The lock under which the queue is dispatched: objects on the queue are made, destroyed
    // and asked about their state under it.
    std::mutex& Lock() { return lock_; }
    // Where listeners on the queue put the core's events, under the lock: both threads get them,
    // in their order.
    std::deque<Event>& Events() { return read_; }

    // The show's thread: moves the events read so far, by either thread, to the back of `pending`.
    void TakeInto(std::deque<Event>& pending);
    // The show's thread: runs what its own reads left on the queue, keeping the events for TakeInto.
    void Pump();
    // The show's thread: reads and dispatches the queue until `done` (asked under the lock)
    // holds. False once the connection broke.
    bool PumpUntil(const std::function<bool()>& done);
    // Readable while events read by the other thread wait for TakeInto: the show's waits
    // include it.
    int ReadyFd() const { return ready_; }
    // The watching thread: waits at most `ms` for a stop signal or the queue's events; those
    // read go to the back of `seen` as well as to the show's thread. True on a stop signal.
    bool Await(int ms, std::deque<Event>& seen);
    // Lets the seat go (the show's thread, at the end of the show); no input comes after it.
    void Release();

private:
    // Dispatches the queue (under the lock): what it brings is kept for the watching thread,
    // and a last output gone becomes a Close. True when events came; `failed` once the
    // connection broke.
    bool DispatchLocked(bool& failed);
    // The watching thread: dispatches the queue under the lock; what it brings goes to the back
    // of `seen` too and wakes the show's thread. False once the connection broke.
    bool DispatchQueue(std::deque<Event>& seen);
    // Wakes the show's thread's wait.
    void WakeShow();
    // Appends what the listeners brought since `before` (an index in read_) to forWatch_ once a
    // thread watches; under lock_.
    void CopyForWatch(std::size_t before);

    WaylandConnection& connection_;
    wl_event_queue* queue_ = nullptr;
    int ready_ = -1;  // an eventfd
    std::mutex lock_;

    std::deque<Event> read_;      // under lock_: the listeners' output, until TakeInto
    std::deque<Event> forWatch_;  // under lock_: the same, in the same order, until the watching thread's next read
    bool watching_ = false;       // under lock_: a thread watches (it called Await)
    std::optional<WaylandSeat> seat_;  // under lock_ once the watching thread may run
    std::optional<WaylandOutputWatch> outputs_;  // under lock_
    bool readFailed_ = false;  // the watching thread's: the connection broke under it
    bool named_ = false;       // the watching thread's: it took its name
};

}  // namespace drellion
