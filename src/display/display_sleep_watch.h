// Whether the display sleeps, asked of the platform about once a second by its clock: between
// two answers the last one stands, so the frames in between cost no round trip.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace drellion {

// How often the show asks whether the display sleeps: it starts drawing again at most this
// long after the display wakes.
inline constexpr int DisplaySleepCheckMs = 1000;

// The display's sleep as the frame loop sees it.
class DisplaySleepWatch {
public:
    DisplaySleepWatch(ShowPlatform& show, const Clock& clock) : show_(show), clock_(clock) {}

    // The platform's last answer; asked again once DisplaySleepCheckMs have passed.
    bool Asleep();

private:
    ShowPlatform& show_;
    const Clock& clock_;
    std::optional<std::int64_t> askedMs_;  // when the platform was last asked
    bool asleep_ = false;
};

}  // namespace drellion
