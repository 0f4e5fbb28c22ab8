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

// One show in the record: its process id and the stamp that tells that process from every
// other that had or will have the id (its start time and program, as the platform gives them).
struct ShowEntry {
    std::int64_t Pid = 0;
    std::string Stamp;
    bool operator==(const ShowEntry&) const = default;
};

// The record's content.
struct SharedGammaRecord {
    std::vector<ShowEntry> LiveShows;
    OutputRamps Before;  // the ramps before the first live show
    bool operator==(const SharedGammaRecord&) const = default;
};

// No platform's process ids are wider than 32 bits.
inline constexpr std::int64_t MaxProcessId = 0xffffffff;
// A stamp is one word of at most this many letters, digits and ":._-".
inline constexpr std::size_t MaxStampLength = 64;

// Whether `entry` can name a show at all: an id in range and a stamp of the right form.
bool IsWellFormedShow(const ShowEntry& entry);

// The record as text: a "show PID STAMP" line per show, then per output "output NAME SIZE" and
// one line of hexadecimal entries per channel.
std::string FormatGammaRecord(const SharedGammaRecord& record);
// The record of `text`. A show line that does not name a show unmistakably (no stamp, an id
// out of range) is left out; any other damage (cut short, wrong sizes) reads as empty.
SharedGammaRecord ParseGammaRecord(std::string_view text);

// Whether the process a show entry names still runs: the same process, not another that got
// its id later.
using ProcessCheck = std::function<bool(const ShowEntry&)>;

// The check through the platform: a live process of this user's with the entry's stamp.
ProcessCheck ShowProcessCheck(SaverPlatform& platform);
// This process as a show entry.
ShowEntry OwnShowEntry(SaverPlatform& platform);

// Counts `show` among the display's live shows and returns the ramps to give back at its end:
// the ones recorded before the first live show, else `current`. Shows whose process is gone
// leave the record; when none is left, their recorded ramps still count if they name the same
// outputs as `current` (nobody gave them back).
OutputRamps JoinDisplayShows(DisplayGamma& gamma, const ShowEntry& show, const OutputRamps& current,
                             const ProcessCheck& running);

// Takes `show` out of the record. The ramps to give back when it was the last live show (the
// recorded ones, else `fallback`); nothing while another show still runs.
std::optional<OutputRamps> LeaveDisplayShows(DisplayGamma& gamma, const ShowEntry& show, const OutputRamps& fallback,
                                             const ProcessCheck& running);

// Outputs that came while a show runs, with their own ramps (`added`): each joins the record's
// ramps before the first live show unless the record has that output's ramp already (it came
// back, or another show recorded it first). The ramps to give back to them. A record without
// a live show (none kept, or it was damaged) is left as it is.
OutputRamps RecordNewOutputs(DisplayGamma& gamma, const OutputRamps& added);

// What the show tells its watchdog: its entry and the ramps to give back, then, after a clean
// end, the done line.
std::string WatchdogNote(const ShowEntry& show, const OutputRamps& before);
inline constexpr std::string_view WatchdogDoneLine = "done\n";

// What a watchdog was told, up to the first damage: the show's entry (first) and the complete
// outputs that follow it. A note cut short or followed by junk keeps what came before.
SharedGammaRecord ParseWatchdogNote(std::string_view text);

}  // namespace drellion
