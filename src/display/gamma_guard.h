// The show's gamma: the ramps of the settings applied at the start, each output's own ramp
// given back at the end, by the show or, if it dies, by its watchdog.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "display/gamma_record.h"
#include "platform/platform.h"
#include "settings/saver_settings.h"

namespace drellion {

// Applies the settings' ramps and gives the display's own back at the end, or at once when
// the platform has to end urgently.
class GammaGuard {
public:
    // Applies the settings' ramps when the gamma setting is changed and the display has ramps.
    GammaGuard(ShowPlatform& show, SaverPlatform& platform, const SaverSettings& settings);
    ~GammaGuard();
    GammaGuard(const GammaGuard&) = delete;
    GammaGuard& operator=(const GammaGuard&) = delete;

    // Gives back the ramps the outputs had before the first live show on the display, unless
    // another show still runs there. Any thread may call it, the first call does the work.
    void Restore();
    // The display's outputs changed: an output that came gets the show's ramp, its own ramp
    // recorded first (in the shared record and for the watchdog) to be given back at the end;
    // an output that went is written no more, and is given nothing back. Any thread may call
    // it; after Restore it does nothing.
    void FollowOutputs();

private:
    ShowPlatform& show_;
    ProcessCheck running_;  // whether another show's process still runs
    ShowEntry self_;        // this show in the display's record
    DisplayGamma* gamma_ = nullptr;
    OutputRamps before_;
    double exponent_ = 1.0;
    std::vector<std::string> present_;  // the outputs the display had when last looked at
    std::unique_ptr<GammaWatchdog> watchdog_;
    bool joined_ = false;
    std::mutex restoring_;  // one Restore at a time: the show's thread's or the quick end's
};

// `current` with every output's ramp replaced by the power curve of `exponent`, at its size.
OutputRamps ShowRamps(const OutputRamps& current, double exponent);

}  // namespace drellion
