// The shared event queue read by a watching thread beside the show's: a compositor made in the
// test (libwayland-server on a thread of its own) sends clicks, and both threads get each; it
// configures a black window, closes it and takes its output away while the show's thread does
// nothing, and the watching thread answers and sees each.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <wayland-server.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/wayland/wayland_black_window.h"
#include "platform/wayland/wayland_connection.h"
#include "platform/wayland/wayland_input_queue.h"
#include "xdg-shell-client-protocol.h"

namespace drellion {
namespace {

// Requests named destroy or release end their resource; the others are not answered.
int DestroyOnly(const void*, void* target, std::uint32_t, const wl_message* message, wl_argument*) {
    if (std::strcmp(message->name, "destroy") == 0 || std::strcmp(message->name, "release") == 0) {
        wl_resource_destroy(static_cast<wl_resource*>(target));
    }
    return 0;
}

// The smallest compositor a show connects to: wl_compositor, wl_shm, xdg_wm_base, one 640 x 480
// output and a seat with a pointer, to which Click() sends button presses. A toplevel is
// configured on its first commit; what the client answers is written in Log().
class TinyCompositor {
public:
    TinyCompositor() {
        runtime_ = std::filesystem::temp_directory_path() / ("drellion-wl-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(runtime_);
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) oldRuntime_ = old;
        if (const char* old = std::getenv("WAYLAND_DISPLAY")) oldDisplay_ = old;
        setenv("XDG_RUNTIME_DIR", runtime_.c_str(), 1);
        display_ = wl_display_create();
        setenv("WAYLAND_DISPLAY", wl_display_add_socket_auto(display_), 1);
        wl_global_create(display_, &wl_compositor_interface, 4, this, &BindShell<&wl_compositor_interface>);
        wl_global_create(display_, &wl_shm_interface, 1, this, &BindShell<&wl_shm_interface>);
        wl_global_create(display_, &xdg_wm_base_interface, 1, this, &BindShell<&xdg_wm_base_interface>);
        output_ = wl_global_create(display_, &wl_output_interface, 3, this, &BindOutput);
        wl_global_create(display_, &wl_seat_interface, 5, this, &BindSeat);
        server_ = std::thread([this] { Serve(); });
    }
    ~TinyCompositor() {
        stop_ = true;
        server_.join();
        wl_display_destroy_clients(display_);
        wl_display_destroy(display_);
        oldRuntime_ ? setenv("XDG_RUNTIME_DIR", oldRuntime_->c_str(), 1) : unsetenv("XDG_RUNTIME_DIR");
        oldDisplay_ ? setenv("WAYLAND_DISPLAY", oldDisplay_->c_str(), 1) : unsetenv("WAYLAND_DISPLAY");
        std::filesystem::remove_all(runtime_);
    }

    // Asks the compositor's thread for `count` more clicks, sent once the pointer is there.
    void Click(int count) { clicksWanted_ += count; }
    // Runs `task` on the compositor's thread.
    void Run(std::function<void()> task) {
        const std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    // Ends the frames the client asked for.
    void FinishFrames() {
        Run([this] {
            for (wl_resource* frame : frames_) {
                wl_callback_send_done(frame, 0);
                wl_resource_destroy(frame);
            }
            frames_.clear();
        });
    }
    // Configures the toplevel again at `width` x `height` with `serial`.
    void Configure(int width, int height, std::uint32_t serial) {
        Run([this, width, height, serial] {
            wl_array states;
            wl_array_init(&states);
            wl_resource_post_event(toplevel_, 0, width, height, &states);
            wl_array_release(&states);
            wl_resource_post_event(xdgSurface_, 0, serial);
        });
    }
    // Asks the toplevel to close.
    void CloseToplevel() {
        Run([this] { wl_resource_post_event(toplevel_, 1); });
    }
    // A second output comes, then the first goes: one stays.
    void ReplaceOutput() {
        Run([this] {
            wl_global* second = wl_global_create(display_, &wl_output_interface, 3, this, &BindOutput);
            wl_global_remove(output_);
            output_ = second;
        });
    }
    // The last output goes.
    void RemoveOutput() {
        Run([this] { wl_global_remove(output_); });
    }
    // What the client did with its toplevel: "ack <serial>", "commit" (with a buffer attached
    // since the last one) and "empty commit", in its order.
    std::vector<std::string> LogSince(std::size_t first) {
        std::vector<std::string> log = Log();
        return {log.begin() + static_cast<std::ptrdiff_t>(std::min(first, log.size())), log.end()};
    }
    std::vector<std::string> Log() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return log_;
    }

private:
    static wl_resource* Made(wl_client* client, const wl_interface* interface, std::uint32_t version,
                             std::uint32_t id) {
        wl_resource* resource = wl_resource_create(client, interface, static_cast<int>(version), id);
        wl_resource_set_dispatcher(resource, &DestroyOnly, nullptr, nullptr, nullptr);
        return resource;
    }
    // An object of the shell (compositor, surfaces, shared memory, xdg-shell): its requests go
    // to ShellRequest.
    wl_resource* MadeShell(wl_client* client, const wl_interface* interface, int version, std::uint32_t id) {
        wl_resource* resource = wl_resource_create(client, interface, version, id);
        wl_resource_set_dispatcher(resource, &ShellRequest, nullptr, this, nullptr);
        return resource;
    }
    template <const wl_interface* Interface>
    static void BindShell(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        static_cast<TinyCompositor*>(data)->MadeShell(client, Interface, static_cast<int>(version), id);
    }
    void Note(const std::string& line) {
        const std::lock_guard<std::mutex> lock(mutex_);
        log_.push_back(line);
    }
    // The requests the shell's objects need answered; the rest are only noted or dropped.
    static int ShellRequest(const void*, void* target, std::uint32_t opcode, const wl_message* message,
                            wl_argument* args) {
        auto* resource = static_cast<wl_resource*>(target);
        auto* self = static_cast<TinyCompositor*>(wl_resource_get_user_data(resource));
        wl_client* client = wl_resource_get_client(resource);
        const int version = wl_resource_get_version(resource);
        const std::string name = message->name;
        if (wl_resource_instance_of(resource, &wl_compositor_interface, nullptr) && name == "create_surface") {
            self->MadeShell(client, &wl_surface_interface, version, args[0].n);
        } else if (wl_resource_instance_of(resource, &wl_shm_interface, nullptr) && name == "create_pool") {
            close(args[1].h);
            self->MadeShell(client, &wl_shm_pool_interface, version, args[0].n);
        } else if (wl_resource_instance_of(resource, &wl_shm_pool_interface, nullptr) && name == "create_buffer") {
            self->MadeShell(client, &wl_buffer_interface, version, args[0].n);
        } else if (wl_resource_instance_of(resource, &xdg_wm_base_interface, nullptr) && name == "get_xdg_surface") {
            self->xdgSurface_ = self->MadeShell(client, &xdg_surface_interface, version, args[0].n);
        } else if (wl_resource_instance_of(resource, &xdg_surface_interface, nullptr) && name == "get_toplevel") {
            self->toplevel_ = self->MadeShell(client, &xdg_toplevel_interface, version, args[0].n);
        } else if (name == "ack_configure") {
            self->Note("ack " + std::to_string(args[0].u));
        } else if (name == "attach") {
            self->attached_ = args[0].o != nullptr;
        } else if (name == "frame") {
            self->frames_.push_back(wl_resource_create(client, &wl_callback_interface, 1, args[0].n));
        } else if (name == "commit") {
            self->Note(self->attached_ ? "commit" : "empty commit");
            self->attached_ = false;
            if (self->toplevel_ && !self->configured_) {
                // The first commit of the toplevel asks for its configure.
                self->configured_ = true;
                wl_array states;
                wl_array_init(&states);
                wl_resource_post_event(self->toplevel_, 0, 640, 480, &states);
                wl_array_release(&states);
                wl_resource_post_event(self->xdgSurface_, 0, ConfigureSerial);
            }
        } else {
            return DestroyOnly(nullptr, target, opcode, message, args);
        }
        return 0;
    }
    static void BindOutput(wl_client* client, void*, std::uint32_t version, std::uint32_t id) {
        wl_resource* output = Made(client, &wl_output_interface, version, id);
        wl_output_send_geometry(output, 0, 0, 300, 200, 0, "test", "test", 0);
        wl_output_send_mode(output, WL_OUTPUT_MODE_CURRENT, 640, 480, 60000);
        wl_output_send_done(output);
    }
    static int SeatRequest(const void*, void* target, std::uint32_t opcode, const wl_message* message,
                           wl_argument* args) {
        auto* seat = static_cast<wl_resource*>(target);
        auto* self = static_cast<TinyCompositor*>(wl_resource_get_user_data(seat));
        if (opcode == 0) {  // get_pointer
            self->pointer_ = Made(wl_resource_get_client(seat), &wl_pointer_interface,
                                  static_cast<std::uint32_t>(wl_resource_get_version(seat)), args[0].n);
            return 0;
        }
        return DestroyOnly(nullptr, target, opcode, message, args);
    }
    static void BindSeat(wl_client* client, void* data, std::uint32_t version, std::uint32_t id) {
        wl_resource* seat = wl_resource_create(client, &wl_seat_interface, static_cast<int>(version), id);
        wl_resource_set_dispatcher(seat, &SeatRequest, nullptr, data, nullptr);
        wl_seat_send_capabilities(seat, WL_SEAT_CAPABILITY_POINTER);
    }

    // The compositor's thread: every call into libwayland-server is made here.
    void Serve() {
        wl_event_loop* loop = wl_display_get_event_loop(display_);
        while (!stop_) {
            wl_event_loop_dispatch(loop, 5);
            std::vector<std::function<void()>> tasks;
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                tasks.swap(tasks_);
            }
            for (const auto& task : tasks) task();
            while (pointer_ && clicksWanted_ > 0) {
                --clicksWanted_;
                const std::uint32_t serial = wl_display_next_serial(display_);
                wl_pointer_send_button(pointer_, serial, 0, BTN_LEFT, WL_POINTER_BUTTON_STATE_PRESSED);
                wl_pointer_send_button(pointer_, serial + 1, 0, BTN_LEFT, WL_POINTER_BUTTON_STATE_RELEASED);
            }
            wl_display_flush_clients(display_);
        }
    }

    std::filesystem::path runtime_;
    std::optional<std::string> oldRuntime_, oldDisplay_;
    wl_display* display_ = nullptr;
    wl_resource* pointer_ = nullptr;  // the compositor's thread's, as are the following
    wl_global* output_ = nullptr;
    wl_resource* xdgSurface_ = nullptr;
    wl_resource* toplevel_ = nullptr;
    bool configured_ = false;
    bool attached_ = false;
    std::vector<wl_resource*> frames_;
    std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;  // under mutex_
    std::vector<std::string> log_;              // under mutex_
    std::atomic<int> clicksWanted_{0};
    std::atomic<bool> stop_{false};
    std::thread server_;

public:
    static constexpr std::uint32_t ConfigureSerial = 7;
};

// How many of `events` are of `kind`.
int Count(const std::deque<Event>& events, EventKind kind) {
    int count = 0;
    for (const Event& event : events) count += event.Kind == kind ? 1 : 0;
    return count;
}

int Clicks(const std::deque<Event>& events) { return Count(events, EventKind::ButtonDown); }
int Closes(const std::deque<Event>& events) { return Count(events, EventKind::Close); }

// The watching thread, as the show runs it: it reads the queue until stopped; `Counted` follows
// how many events of one kind it has seen.
class WatchingThread {
public:
    WatchingThread(WaylandInputQueue& queue, EventKind kind)
        : thread_([this, &queue, kind] {
              while (!stop_) {
                  queue.Await(20, seen_);
                  Counted = Count(seen_, kind);
              }
          }) {}
    ~WatchingThread() { Stop(); }
    // Joins the thread; what it saw is then the test's to read.
    const std::deque<Event>& Stop() {
        if (thread_.joinable()) {
            stop_ = true;
            thread_.join();
        }
        return seen_;
    }

    std::atomic<int> Counted{0};

private:
    std::atomic<bool> stop_{false};
    std::deque<Event> seen_;  // the thread's until it is joined
    std::thread thread_;      // last: it starts once the rest is made
};

// Waits up to 5 s for `done`.
template <typename Done>
bool WaitFor(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(WaylandInputQueueTest, TheWatchingThreadSeesClicksWhileTheShowIsBusyAndTheShowGetsEachOfThemToo) {
    TinyCompositor compositor;
    WaylandConnection connection;
    WaylandInputQueue input(connection);
    WatchingThread watcher(input, EventKind::ButtonDown);

    // The show's thread touches nothing meanwhile (as inside a driver load): the watching
    // thread alone reads the click.
    compositor.Click(1);
    EXPECT_TRUE(WaitFor([&] { return watcher.Counted == 1; }));
    std::deque<Event> pending;
    input.TakeInto(pending);
    EXPECT_EQ(Clicks(pending), 1) << "the show gets the click the watching thread read";

    // Both threads read the connection at once: each click reaches each of them once.
    compositor.Click(20);
    EXPECT_TRUE(WaitFor([&] {
        connection.Dispatch(5, input.ReadyFd());
        input.TakeInto(pending);
        return Clicks(pending) >= 21 && watcher.Counted >= 21;
    }));
    EXPECT_EQ(Clicks(watcher.Stop()), 21);
    EXPECT_EQ(Clicks(pending), 21);
    EXPECT_FALSE(connection.Lost());

    // With no thread watching, the show's own reads bring the input.
    compositor.Click(2);
    EXPECT_TRUE(WaitFor([&] {
        connection.Dispatch(5, input.ReadyFd());
        input.TakeInto(pending);
        return Clicks(pending) == 23;
    }));
}

// The client's answers after the first "ack <serial>": the commits with a buffer.
int CommitsAfterAck(const std::vector<std::string>& log) {
    int commits = -1;
    for (const std::string& line : log) {
        if (line == "ack " + std::to_string(TinyCompositor::ConfigureSerial)) commits = 0;
        if (commits >= 0 && line == "commit") ++commits;
    }
    return commits;
}

TEST(WaylandSharedQueueTest, TheWatchingThreadAnswersABlackWindowAndSeesItsCloseAndTheLastOutputGoWhileTheShowIsBusy) {
    TinyCompositor compositor;
    WaylandConnection connection;
    WaylandInputQueue queue(connection);
    WatchingThread watcher(queue, EventKind::Close);

    // The show's thread makes the window and then touches nothing (as inside a driver load).
    std::unique_ptr<WaylandBlackWindow> black;
    {
        const std::lock_guard<std::mutex> lock(queue.Lock());
        black = std::make_unique<WaylandBlackWindow>(connection, queue, connection.Outputs().front().get(), "test");
    }
    // The configure is acknowledged and answered with a black buffer, and once more on its frame.
    EXPECT_TRUE(WaitFor([&] { return CommitsAfterAck(compositor.Log()) == 1; }));
    compositor.FinishFrames();
    EXPECT_TRUE(WaitFor([&] { return CommitsAfterAck(compositor.Log()) == 2; }));
    EXPECT_EQ(compositor.Log().front(), "empty commit") << "no buffer before the configure";

    // An output replaced ends nothing; the window closed and the last output gone each end the show.
    compositor.ReplaceOutput();
    compositor.CloseToplevel();
    EXPECT_TRUE(WaitFor([&] { return watcher.Counted == 1; }));
    compositor.RemoveOutput();
    EXPECT_TRUE(WaitFor([&] { return watcher.Counted == 2; }));
    EXPECT_EQ(Closes(watcher.Stop()), 2);
    std::deque<Event> pending;
    queue.TakeInto(pending);
    EXPECT_EQ(Closes(pending), 2) << "the show's thread gets them too";
    const std::lock_guard<std::mutex> lock(queue.Lock());
    black.reset();
}

TEST(WaylandSharedQueueTest, TheTunnelsConfigureOfTheSizeShownIsAnsweredAtOnceAndANewSizeWaitsForTheCommitOfThatSize) {
    TinyCompositor compositor;
    WaylandConnection connection;
    WaylandInputQueue queue(connection);
    WatchingThread watcher(queue, EventKind::Close);

    // The show's thread makes the window, takes its first configure and shows a picture of its size.
    std::unique_ptr<WaylandToplevel> toplevel;
    {
        const std::lock_guard<std::mutex> lock(queue.Lock());
        toplevel = std::make_unique<WaylandToplevel>(connection, queue, connection.Outputs().front()->Output, "t", false);
    }
    ASSERT_TRUE(queue.PumpUntil([&] { return toplevel->Configured(); }));
    {
        const std::lock_guard<std::mutex> lock(queue.Lock());
        toplevel->TakeConfigure();
        toplevel->AckTaken();
        wl_surface_commit(toplevel->Surface());
        toplevel->AnswerUnchanged(640, 480);
    }
    connection.Flush();
    ASSERT_TRUE(WaitFor([&] { return compositor.Log() == std::vector<std::string>{"empty commit", "ack 7", "empty commit"}; }));
    const std::size_t shown = compositor.Log().size();

    // Busy from here: the same size is answered by the watching thread, a new one is not.
    compositor.Configure(640, 480, 20);
    EXPECT_TRUE(WaitFor([&] { return compositor.LogSince(shown) == std::vector<std::string>{"ack 20", "empty commit"}; }));
    compositor.Configure(800, 600, 21);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(compositor.LogSince(shown).size(), 2u) << "800 x 600 is acknowledged only with its own commit";
    {
        const std::lock_guard<std::mutex> lock(queue.Lock());
        EXPECT_TRUE(toplevel->TakeConfigure());
        EXPECT_EQ(toplevel->Width(), 800);
        toplevel->StopAnswering();
        toplevel->AckTaken();
        wl_surface_commit(toplevel->Surface());
    }
    connection.Flush();
    EXPECT_TRUE(WaitFor([&] {
        return compositor.LogSince(shown) == std::vector<std::string>{"ack 20", "empty commit", "ack 21", "empty commit"};
    }));
    watcher.Stop();
    const std::lock_guard<std::mutex> lock(queue.Lock());
    toplevel.reset();
}

}  // namespace
}  // namespace drellion
