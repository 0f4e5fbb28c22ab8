// The show's gamma: the ramp of the settings applied at the start, the display's own ramp
// given back at the end.
#pragma once

#include <optional>

#include "platform/platform.h"
#include "settings/saver_settings.h"

namespace drellion {

// Applies the ramp of the settings and gives the display's own ramp back at the end, or at
// once when the platform has to end urgently.
class GammaGuard {
public:
    // Applies the settings' ramp when the gamma setting is changed and the display has one.
    GammaGuard(ShowPlatform& show, const SaverSettings& settings);
    ~GammaGuard();
    GammaGuard(const GammaGuard&) = delete;
    GammaGuard& operator=(const GammaGuard&) = delete;

    // Puts back the ramp the display had (the straight ramp if none could be read).
    void Restore();

private:
    ShowPlatform& show_;
    std::optional<GammaRamps> saved_;
    bool applied_ = false;
    int size_ = 0;
};

}  // namespace drellion
