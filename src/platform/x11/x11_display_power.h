// The display's power saving through the DPMS extension: whether the monitor sleeps.
#pragma once

#include <X11/Xlib.h>

#include <optional>

namespace drellion {

// What DPMS says of the display.
struct DpmsReading {
    bool Enabled = false;            // power saving is on
    unsigned short PowerLevel = 0;   // DPMSModeOn, DPMSModeStandby, DPMSModeSuspend or DPMSModeOff
};

// The server's reading; none when it has no DPMS extension (Xvfb, Xorg's dummy driver) or
// its display cannot save power.
std::optional<DpmsReading> ReadDpms(Display* display);

// Asleep: power saving on and the display at any level but on. No reading: awake.
bool DpmsAsleep(const std::optional<DpmsReading>& reading);

// The reading of a display powered off, for benchmarks of the sleeping show on servers
// without DPMS.
DpmsReading DpmsOff();

}  // namespace drellion
