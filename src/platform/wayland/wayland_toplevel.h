// A full-screen xdg-shell toplevel on one output: its surface, the compositor's configure
// (the size it must have) and its close request.
#pragma once

#include <cstdint>
#include <string>

struct wl_surface;
struct wl_output;
struct xdg_surface;
struct xdg_toplevel;
struct wl_array;

namespace drellion {

class WaylandConnection;

// One toplevel; the first configure is awaited when it is made.
class WaylandToplevel {
public:
    // Makes the surface, asks for full screen on `output` and waits for the compositor's
    // first configure. Throws ShowStartError when the connection breaks meanwhile.
    WaylandToplevel(WaylandConnection& connection, wl_output* output, const std::string& title);
    ~WaylandToplevel();
    WaylandToplevel(const WaylandToplevel&) = delete;
    WaylandToplevel& operator=(const WaylandToplevel&) = delete;

    wl_surface* Surface() const { return surface_; }
    // The size the compositor asked for (the output's, in surface coordinates); 0 before it
    // said one.
    int Width() const { return width_; }
    int Height() const { return height_; }
    // True once a configure with a size other than the one last taken came.
    bool TakeResize();
    // True once per configure acknowledged since the last call: the compositor applies a
    // configure (sway a full-screen move to its output) only with the surface's next commit.
    bool TakeConfigure();
    // True once the compositor asked the window to close.
    bool CloseRequested() const { return closeRequested_; }
    void SetTitle(const std::string& title);

private:
    static void OnSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial);
    static void OnToplevelConfigure(void* data, xdg_toplevel* toplevel, std::int32_t width, std::int32_t height,
                                    wl_array* states);
    static void OnToplevelClose(void* data, xdg_toplevel* toplevel);

    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    bool configured_ = false;
    int configures_ = 0, takenConfigures_ = 0;
    int pendingWidth_ = 0, pendingHeight_ = 0;
    int width_ = 0, height_ = 0;
    int takenWidth_ = 0, takenHeight_ = 0;
    bool closeRequested_ = false;
};

}  // namespace drellion
