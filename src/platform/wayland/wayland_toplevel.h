// A full-screen xdg-shell toplevel on one output: its surface, the compositor's configures
// (the size it must have) and its close request. Its xdg-shell objects listen on the shared
// event queue, so that either thread reads a configure or a close at once.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "platform/events.h"

struct wl_surface;
struct wl_output;
struct xdg_surface;
struct xdg_toplevel;
struct wl_array;

namespace drellion {

class WaylandConnection;
class WaylandInputQueue;

// One toplevel. It is made, destroyed and asked about its configures under the shared queue's
// lock, under which its listeners run too.
class WaylandToplevel {
public:
    // Makes the surface (on the shared queue too with `surfaceShared`: its frame callbacks then
    // come there), asks for full screen on `output` and commits, which asks for the first
    // configure; waits for nothing. `configured`, when given, runs after each configure, under
    // the lock, on whichever thread read it. A close request goes to the queue's events as a
    // Close, in its order among the seat's input.
    WaylandToplevel(WaylandConnection& connection, WaylandInputQueue& queue, wl_output* output,
                    const std::string& title, bool surfaceShared, std::function<void()> configured = {});
    ~WaylandToplevel();
    WaylandToplevel(const WaylandToplevel&) = delete;
    WaylandToplevel& operator=(const WaylandToplevel&) = delete;

    wl_surface* Surface() const { return surface_; }
    // True once the first configure came (under the lock).
    bool Configured() const { return configures_ > 0; }
    // Takes the last configure (under the lock): its size becomes Width() and Height() and its
    // serial the one AckTaken sends. True when the size taken changed.
    bool TakeConfigure();
    // The size taken: the compositor's (the output's, in surface coordinates); 0 where it
    // left the size to the client.
    int Width() const { return takenWidth_; }
    int Height() const { return takenHeight_; }
    // Acknowledges the configure taken, once: called just before the commit that applies it
    // (under the lock while AnswerUnchanged holds).
    void AckTaken();
    // From here (under the lock) the buffer committed is `width` × `height`, and a configure
    // that keeps that size is acknowledged and committed at once by whichever thread reads it,
    // until StopAnswering: the compositor (sway's transactions) waits for that answer before it
    // shows changes of its other windows.
    void AnswerUnchanged(int width, int height);
    // Configures go to TakeConfigure only again (under the lock): before another commits this
    // surface (EGL).
    void StopAnswering() { answering_ = false; }
    void SetTitle(const std::string& title);

private:
    static void OnSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
    static void OnToplevelConfigure(void* data, xdg_toplevel* toplevel, std::int32_t width, std::int32_t height,
                                    wl_array* states);
    static void OnToplevelClose(void* data, xdg_toplevel* toplevel);

    std::deque<Event>& events_;  // the shared queue's, under its lock
    std::function<void()> configured_;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    int configures_ = 0;
    std::uint32_t serial_ = 0;  // the last configure's
    int pendingWidth_ = 0, pendingHeight_ = 0;  // the toplevel configure, until its xdg_surface's
    int width_ = 0, height_ = 0;                // the last configure's size that was not 0
    int takenWidth_ = 0, takenHeight_ = 0;
    bool answering_ = false;  // AnswerUnchanged's, until StopAnswering
    int committedWidth_ = 0, committedHeight_ = 0;
    int takenConfigures_ = 0;
    std::uint32_t takenSerial_ = 0;
    bool takenAcked_ = true;
};

}  // namespace drellion
