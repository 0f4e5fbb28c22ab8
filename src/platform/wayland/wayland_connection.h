// One connection to the Wayland compositor: the globals the show binds, the outputs with their
// place and size, and reading events with a time limit.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/monitors.h"

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_output;
struct xdg_wm_base;
struct zwlr_gamma_control_manager_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace drellion {

// One wl_output as the compositor describes it.
struct WaylandOutput {
    wl_output* Output = nullptr;
    std::uint32_t Name = 0;  // the registry's name of the global
    int X = 0, Y = 0;        // position in the compositor's space
    int ModeWidth = 0, ModeHeight = 0;  // the current mode in pixels
    int Scale = 1;
    // xdg-output's logical place and size, where offered (wlroots says 0,0 in wl_output).
    zxdg_output_v1* XdgOutput = nullptr;
    bool HasLogical = false;
    int LogicalX = 0, LogicalY = 0, LogicalWidth = 0, LogicalHeight = 0;
    int RefreshMilliHz = 60000;
    std::string Connector;   // wl_output v4's name, else "output-<registry name>"
    bool Gone = false;       // the compositor took the output away (unplugged, disabled)
    bool Described = false;  // a description ended (wl_output.done) since TakeOutputsChanged

    // The monitor as the monitor rule sees it: xdg-output's logical place and size, else
    // wl_output's place and the mode divided by the scale.
    MonitorInfo Monitor() const;
};

// The connection and its globals. Throws ShowStartError when the compositor cannot be reached
// or lacks what a show needs (wl_compositor, xdg_wm_base, an output).
class WaylandConnection {
public:
    WaylandConnection();
    ~WaylandConnection();
    WaylandConnection(const WaylandConnection&) = delete;
    WaylandConnection& operator=(const WaylandConnection&) = delete;

    wl_display* Display() const { return display_; }
    wl_compositor* Compositor() const { return compositor_; }
    wl_shm* Shm() const { return shm_; }
    // The first seat's registry name and version (0: none); the seat's listener binds it, so
    // that no event of it comes before the listener.
    std::uint32_t SeatName() const { return seatName_; }
    std::uint32_t SeatVersion() const { return seatVersion_; }
    wl_registry* Registry() const { return registry_; }
    // The registry names of the idle protocols' globals (0: not offered).
    std::uint32_t IdleNotifierName() const { return idleNotifierName_; }
    std::uint32_t KdeIdleName() const { return kdeIdleName_; }
    xdg_wm_base* WmBase() const { return wmBase_; }
    zwlr_gamma_control_manager_v1* GammaManager() const { return gammaManager_; }
    // Every output, in the order the compositor announced them (the first one first); those
    // taken away since are marked Gone and stay, so that nothing pointing at them dangles.
    const std::vector<std::unique_ptr<WaylandOutput>>& Outputs() const { return outputs_; }
    // True once per change of the outputs since the last call: one came, went, or was
    // described anew (moved, another mode).
    bool TakeOutputsChanged();
    // The WAYLAND_DISPLAY name, for messages.
    const std::string& Name() const { return name_; }

    // Sends what is queued, waits at most `ms` (0: not at all, -1: for ever) for events and
    // dispatches those of the default queue. A signal, or `wakeFd` (-1: none) becoming
    // readable, cuts the wait short. False once the connection is broken.
    bool Dispatch(int ms, int wakeFd = -1);
    // Sends what is queued and dispatches everything the compositor answers to it; false once
    // the connection is broken.
    bool Roundtrip();
    // Sends what is queued without reading: what a thread other than the show's may do.
    void Flush();
    // True once the connection broke (the compositor went away or sent a protocol error).
    bool Lost() const { return lost_; }

private:
    // Lists the globals and the outputs. Throws ShowStartError.
    void Bind();
    // Lets go of every global and the connection.
    void Release();
    static void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
                         std::uint32_t version);
    static void OnGlobalRemove(void* data, wl_registry* registry, std::uint32_t name);

    std::string name_;
    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    std::uint32_t seatName_ = 0, seatVersion_ = 0;
    std::uint32_t idleNotifierName_ = 0, kdeIdleName_ = 0;
    xdg_wm_base* wmBase_ = nullptr;
    zwlr_gamma_control_manager_v1* gammaManager_ = nullptr;
    zxdg_output_manager_v1* xdgOutputManager_ = nullptr;
    std::vector<std::unique_ptr<WaylandOutput>> outputs_;  // stable addresses for the listeners
    bool bound_ = false;           // the first globals are known: later ones came during the show
    bool outputsChanged_ = false;  // an output came or went since TakeOutputsChanged
    std::atomic<bool> lost_{false};  // set by whichever thread meets the broken connection
};

}  // namespace drellion
