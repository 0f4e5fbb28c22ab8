// The outputs' gamma through wlr-gamma-control-unstable-v1 (sway, Hyprland and other wlroots
// compositors). A client cannot read a ramp there: the compositor keeps its own and puts it
// back when the client's control object goes (or the client dies), so giving a ramp back is
// destroying the control, and no watchdog is needed.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/wayland/wayland_connection.h"

struct zwlr_gamma_control_v1;

namespace drellion {

// DisplayGamma over one connection's outputs.
class WaylandDisplayGamma final : public DisplayGamma {
public:
    // Asks for a control on every output; outputs whose control fails (another client has
    // one, or the output has no gamma) are left out.
    explicit WaylandDisplayGamma(WaylandConnection& connection);
    ~WaylandDisplayGamma() override;
    WaylandDisplayGamma(const WaylandDisplayGamma&) = delete;
    WaylandDisplayGamma& operator=(const WaylandDisplayGamma&) = delete;

    // True when at least one output's gamma can be set.
    bool Any() const;
    // The compositor's own ramp of each controlled output stands as the straight ramp of the
    // output's size: it cannot be read, and writing exactly that ramp back gives the output
    // its own ramp again. Outputs plugged in since are asked for a control first; outputs
    // taken away are left out.
    OutputRamps ReadRamps() override;
    // From a thread other than the one that made this (the quick end), only requests are sent:
    // no control is asked for and nothing is read, which would take the show thread's events.
    bool WriteRamps(const OutputRamps& ramps) override;
    // The same record the X11 shell keeps, one per WAYLAND_DISPLAY.
    bool EditSharedRecord(const std::function<std::string(const std::string&)>& edit) override;

private:
    // One output's control.
    struct Control {
        WaylandOutput* Output = nullptr;
        zwlr_gamma_control_v1* Object = nullptr;
        std::uint32_t Size = 0;
        bool Failed = false;
    };
    // Asks for `control`'s object and waits for its size or its failure.
    void Acquire(Control& control);
    // A control for each output that came since the controls were made.
    void AddNewOutputs();
    void Release(Control& control);

    WaylandConnection& connection_;
    std::thread::id owner_ = std::this_thread::get_id();  // the thread that reads the connection
    std::vector<std::unique_ptr<Control>> controls_;  // stable addresses for the listeners
};

}  // namespace drellion
