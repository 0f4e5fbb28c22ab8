// The seat's own event queue read by a watching thread beside the show's: a compositor made in
// the test (libwayland-server on a thread of its own) sends clicks, and both threads get each.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>
#include <wayland-server.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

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

// The smallest compositor a show connects to: wl_compositor, xdg_wm_base, one 640 x 480
// output and a seat with a pointer, to which Click() sends button presses.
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
        wl_global_create(display_, &wl_compositor_interface, 4, const_cast<wl_interface*>(&wl_compositor_interface),
                         &BindPlain);
        wl_global_create(display_, &xdg_wm_base_interface, 1, const_cast<wl_interface*>(&xdg_wm_base_interface),
                         &BindPlain);
        wl_global_create(display_, &wl_output_interface, 3, this, &BindOutput);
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

private:
    static wl_resource* Made(wl_client* client, const wl_interface* interface, std::uint32_t version,
                             std::uint32_t id) {
        wl_resource* resource = wl_resource_create(client, interface, static_cast<int>(version), id);
        wl_resource_set_dispatcher(resource, &DestroyOnly, nullptr, nullptr, nullptr);
        return resource;
    }
    // A global whose requests go unanswered; `interface` is its wl_interface.
    static void BindPlain(wl_client* client, void* interface, std::uint32_t version, std::uint32_t id) {
        Made(client, static_cast<const wl_interface*>(interface), version, id);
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
    wl_resource* pointer_ = nullptr;  // the compositor's thread's
    std::atomic<int> clicksWanted_{0};
    std::atomic<bool> stop_{false};
    std::thread server_;
};

int Clicks(const std::deque<Event>& events) {
    int clicks = 0;
    for (const Event& event : events) clicks += event.Kind == EventKind::ButtonDown ? 1 : 0;
    return clicks;
}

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
    std::atomic<int> watched{0};
    std::atomic<bool> stop{false};
    std::deque<Event> seen;  // the watching thread's until it is joined
    std::thread watcher([&] {
        while (!stop) {
            input.Await(20, seen);
            watched = Clicks(seen);
        }
    });

    // The show's thread touches nothing meanwhile (as inside a driver load): the watching
    // thread alone reads the click.
    compositor.Click(1);
    EXPECT_TRUE(WaitFor([&] { return watched == 1; }));
    std::deque<Event> pending;
    input.TakeInto(pending);
    EXPECT_EQ(Clicks(pending), 1) << "the show gets the click the watching thread read";

    // Both threads read the connection at once: each click reaches each of them once.
    compositor.Click(20);
    EXPECT_TRUE(WaitFor([&] {
        connection.Dispatch(5, input.ReadyFd());
        input.TakeInto(pending);
        return Clicks(pending) >= 21 && watched >= 21;
    }));
    stop = true;
    watcher.join();
    EXPECT_EQ(Clicks(pending), 21);
    EXPECT_EQ(Clicks(seen), 21);
    EXPECT_FALSE(connection.Lost());

    // With no thread watching, the show's own reads bring the input.
    compositor.Click(2);
    EXPECT_TRUE(WaitFor([&] {
        connection.Dispatch(5, input.ReadyFd());
        input.TakeInto(pending);
        return Clicks(pending) == 23;
    }));
}

}  // namespace
}  // namespace drellion
