// The ramps of every CRTC of the screen through XRandR, each read and given back on its own,
// and the record every show on the display shares.
#pragma once

#include <X11/Xlib.h>

#include <memory>
#include <string>

#include "platform/platform.h"

namespace drellion {

// DisplayGamma over one X connection. A display without XRandR 1.2 has no ramps.
class X11DisplayGamma final : public DisplayGamma {
public:
    X11DisplayGamma(Display* display, Window root);
    // Over a connection of its own to the display named `name`; null when it cannot be reached.
    static std::unique_ptr<X11DisplayGamma> Connect(const std::string& name);
    ~X11DisplayGamma() override;
    X11DisplayGamma(const X11DisplayGamma&) = delete;
    X11DisplayGamma& operator=(const X11DisplayGamma&) = delete;

    OutputRamps ReadRamps() override;
    bool WriteRamps(const OutputRamps& ramps) override;
    bool EditSharedRecord(const std::function<std::string(const std::string&)>& edit) override;

    // The connection is gone: nothing goes through it any more.
    void Disconnect() { display_ = nullptr; }

private:
    Display* display_;
    Window root_;
    bool ownsDisplay_ = false;
    std::string displayName_;  // names the shared record, still known once the connection is gone
};

// The name of a CRTC's ramp in the record.
std::string CrtcOutputName(unsigned long crtc);

}  // namespace drellion
