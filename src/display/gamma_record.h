// The gamma record that every show on one display shares: which shows are live, and the
// ramps the display had before the first of them. Overlapping shows give back that ramp, not
// the dimmed one a show found when it started while another was running.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace drellion {

// The record's content.
struct SharedGammaRecord {
    std::vector<std::int64_t> LiveShows;  // process ids
    OutputRamps Before;                   // the ramps before the first live show
    bool operator==(const SharedGammaRecord&) const = default;
};

// The record as text: a "show PID" line per show, then per output "output NAME SIZE" and one
// line of hexadecimal entries per channel.
std::string FormatGammaRecord(const SharedGammaRecord& record);
// The record of `text`; a damaged record (cut short, wrong sizes) reads as empty.
SharedGammaRecord ParseGammaRecord(std::string_view text);

// Whether a process still runs.
using ProcessCheck = std::function<bool(std::int64_t)>;

// Counts `show` among the display's live shows and returns the ramps to give back at its end:
// the ones recorded before the first live show, else `current`. Shows whose process is gone
// leave the record; when none is left, their recorded ramps still count if they name the same
// outputs as `current` (nobody gave them back).
OutputRamps JoinDisplayShows(DisplayGamma& gamma, std::int64_t show, const OutputRamps& current,
                             const ProcessCheck& running);

// Takes `show` out of the record. The ramps to give back when it was the last live show (the
// recorded ones, else `fallback`); nothing while another show still runs.
std::optional<OutputRamps> LeaveDisplayShows(DisplayGamma& gamma, std::int64_t show, const OutputRamps& fallback,
                                             const ProcessCheck& running);

// What the show tells its watchdog: its id and the ramps to give back, then, after a clean
// end, the done line.
std::string WatchdogNote(std::int64_t show, const OutputRamps& before);
inline constexpr std::string_view WatchdogDoneLine = "done\n";

}  // namespace drellion
