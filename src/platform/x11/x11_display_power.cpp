// DPMS readings from the server.
#include "platform/x11/x11_display_power.h"

#include <X11/Xmd.h>
#include <X11/extensions/dpms.h>

namespace drellion {

std::optional<DpmsReading> ReadDpms(Display* display) {
    int eventBase = 0, errorBase = 0;
    // The extension is queried first, since DPMSCapable means something only on a server that has
    // it.
    if (!DPMSQueryExtension(display, &eventBase, &errorBase) || !DPMSCapable(display)) return std::nullopt;
    CARD16 level = DPMSModeOn;
    BOOL enabled = False;
    if (!DPMSInfo(display, &level, &enabled)) return std::nullopt;
    return DpmsReading{enabled != False, level};
}

// For example, {true, DPMSModeStandby} is asleep, while {false, DPMSModeOff} is awake because
// power saving is disabled.
bool DpmsAsleep(const std::optional<DpmsReading>& reading) {
    return reading && reading->Enabled && reading->PowerLevel != DPMSModeOn;
}

DpmsReading DpmsOff() {
    return {true, DPMSModeOff};
}

}  // namespace drellion
