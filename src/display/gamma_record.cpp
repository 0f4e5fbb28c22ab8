// The shared gamma record: its text form and the joining and leaving of shows.
#include "display/gamma_record.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

namespace drellion {
namespace {

// Ramps longer than this are not real (X11 CRTCs have 256 to 4096 entries).
constexpr std::size_t MaxRampEntries = 65536;

// Writes a channel as one line of four-digit hexadecimal entries, so 0 and 32768 become "0000
// 8000". An empty channel still gets its newline.
void AppendChannel(std::string& out, const GammaChannel& channel) {
    // Holds a space, four digits and the terminating zero.
    char word[8];
    for (std::size_t i = 0; i < channel.size(); ++i) {
        std::snprintf(word, sizeof word, i == 0 ? "%04x" : " %04x", static_cast<unsigned>(channel[i]));
        out += word;
    }
    out += '\n';
}

// `size` hexadecimal entries from one line; nothing when the line does not hold exactly that.
std::optional<GammaChannel> ParseChannel(std::string_view line, std::size_t size) {
    GammaChannel channel;
    channel.reserve(size);
    const char* at = line.data();
    const char* end = line.data() + line.size();
    while (at < end) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        unsigned value = 0;
        const auto [next, error] = std::from_chars(at, end, value, 16);
        // The count is checked before the entry is stored, so a surplus entry fails at once; a
        // line that is too short fails after the loop.
        if (error != std::errc() || value > 0xffff || channel.size() == size) return std::nullopt;
        channel.push_back(static_cast<std::uint16_t>(value));
        at = next;
    }
    if (channel.size() != size) return std::nullopt;
    return channel;
}

// The record's lines.
std::vector<std::string_view> Lines(std::string_view text) {
    // The views point into the caller's text, which has to outlive them. A final newline adds no
    // empty line, but a blank line in the middle is kept.
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Compares names and ramp sizes in order, not the ramp values: after a show died without giving
// back, the current values are still its own and differ from the recorded ones.
bool SameOutputs(const OutputRamps& a, const OutputRamps& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const OutputRamp& x, const OutputRamp& y) {
        return x.Output == y.Output && x.Ramps.Red.size() == y.Ramps.Red.size();
    });
}

// `record` without `show` and without the shows whose process is gone.
void DropShow(SharedGammaRecord& record, const ShowEntry& show, const ProcessCheck& running) {
    // Dropping the show's own entry as well keeps a second join from listing it twice.
    std::erase_if(record.LiveShows, [&](const ShowEntry& entry) { return entry == show || !running(entry); });
}

// A show line's entry; nothing when it does not name a show unmistakably.
std::optional<ShowEntry> ParseShowLine(std::istringstream& words) {
    std::string pid;
    ShowEntry entry;
    std::string extra;
    // Exactly two words may follow "show"; a third rejects the line.
    if (!(words >> pid >> entry.Stamp) || (words >> extra)) return std::nullopt;
    // Ten digits at most keep std::stoll within range, and the digit test keeps it from throwing.
    // The 32-bit limit is checked afterwards by IsWellFormedShow.
    if (pid.empty() || pid.size() > 10 || pid.front() == '0' ||
        !std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    entry.Pid = std::stoll(pid);
    if (!IsWellFormedShow(entry)) return std::nullopt;
    return entry;
}

// A record's text read up to its first damage, and whether there was any.
struct ParsedRecord {
    SharedGammaRecord Record;
    bool Damaged = false;
};

// Reads line by line and stops at the first damage, keeping what was complete before it. The
// callers decide what damage means: ParseGammaRecord discards everything, ParseWatchdogNote uses
// the part that was read.
ParsedRecord ParseRecordText(std::string_view text) {
    ParsedRecord parsed;
    SharedGammaRecord& record = parsed.Record;
    const std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size() && !parsed.Damaged; ++i) {
        std::istringstream words{std::string(lines[i])};
        std::string kind;
        words >> kind;
        if (kind == "show") {
            // A leftover of another program, or one planted, names no show: it is left out.
            if (const auto entry = ParseShowLine(words)) record.LiveShows.push_back(*entry);
        } else if (kind == "output") {
            std::string name;
            std::size_t size = 0;
            parsed.Damaged = !(words >> name >> size) || size == 0 || size > MaxRampEntries;
            OutputRamp output{name, {}};
            for (GammaChannel* channel : {&output.Ramps.Red, &output.Ramps.Green, &output.Ramps.Blue}) {
                if (parsed.Damaged) break;
                // Advances the outer loop's index, so an output takes its header and the next
                // three lines. Running out of lines counts as damage.
                auto values = ++i < lines.size() ? ParseChannel(lines[i], size) : std::nullopt;
                parsed.Damaged = !values;
                if (values) *channel = std::move(*values);
            }
            // Added only once all three channels were read, so Before never holds a partial
            // output.
            if (!parsed.Damaged) record.Before.push_back(std::move(output));
        } else if (!kind.empty() && kind != "done") {
            // Blank lines and the watchdog's done line pass; any other first word is damage.
            parsed.Damaged = true;
        }
    }
    return parsed;
}

}  // namespace

// The permitted letters include no space or newline, so a stamp stays one word when the record is
// written and read back.
bool IsWellFormedShow(const ShowEntry& entry) {
    const auto stampLetter = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == ':' || c == '.' ||
               c == '_' || c == '-';
    };
    return entry.Pid > 0 && entry.Pid <= MaxProcessId && !entry.Stamp.empty() &&
           entry.Stamp.size() <= MaxStampLength && std::all_of(entry.Stamp.begin(), entry.Stamp.end(), stampLetter);
}

ProcessCheck ShowProcessCheck(SaverPlatform& platform) {
    // The check keeps a reference to the platform, which has to outlive it. Malformed entries are
    // refused before the platform is asked about their id.
    return [&platform](const ShowEntry& entry) {
        return IsWellFormedShow(entry) && platform.ProcessStamp(entry.Pid) == entry.Stamp;
    };
}

ShowEntry OwnShowEntry(SaverPlatform& platform) {
    const std::int64_t pid = platform.ProcessId();
    return {pid, platform.ProcessStamp(pid)};
}

// Shows come before outputs, which ParseWatchdogNote relies on to find the entry in the first
// line. The red channel's size is written for all three, so they must be equally long to be read
// back.
std::string FormatGammaRecord(const SharedGammaRecord& record) {
    std::string out;
    for (const ShowEntry& show : record.LiveShows) {
        out += "show " + std::to_string(show.Pid) + " " + show.Stamp + "\n";
    }
    for (const OutputRamp& output : record.Before) {
        out += "output " + output.Output + " " + std::to_string(output.Ramps.Red.size()) + "\n";
        AppendChannel(out, output.Ramps.Red);
        AppendChannel(out, output.Ramps.Green);
        AppendChannel(out, output.Ramps.Blue);
    }
    return out;
}

SharedGammaRecord ParseGammaRecord(std::string_view text) {
    const ParsedRecord parsed = ParseRecordText(text);
    return parsed.Damaged ? SharedGammaRecord{} : parsed.Record;
}

OutputRamps RecordNewOutputs(DisplayGamma& gamma, const OutputRamps& added) {
    // Each output's own ramp stands unless the edit below finds one recorded earlier.
    OutputRamps giveBack = added;
    gamma.EditSharedRecord([&](const std::string& text) {
        SharedGammaRecord record = ParseGammaRecord(text);
        if (record.LiveShows.empty()) return text;
        for (OutputRamp& output : giveBack) {
            const auto known = std::find_if(record.Before.begin(), record.Before.end(), [&](const OutputRamp& r) {
                return r.Output == output.Output && r.Ramps.Red.size() == output.Ramps.Red.size();
            });
            if (known != record.Before.end()) {
                output = *known;
            } else {
                // The same name with another ramp size replaces the old entry, so an output is not
                // listed with two sizes.
                std::erase_if(record.Before, [&](const OutputRamp& r) { return r.Output == output.Output; });
                record.Before.push_back(output);
            }
        }
        return FormatGammaRecord(record);
    });
    return giveBack;
}

SharedGammaRecord ParseWatchdogNote(std::string_view text) {
    // Only the show's own entry counts, and only as the note's first line.
    std::istringstream first{std::string(text.substr(0, text.find('\n')))};
    std::string kind;
    first >> kind;
    const auto show = kind == "show" ? ParseShowLine(first) : std::nullopt;
    if (!show) return {};
    // The damage flag is ignored on purpose: complete outputs before a cut can still be given
    // back.
    SharedGammaRecord note = ParseRecordText(text).Record;
    note.LiveShows = {*show};
    return note;
}

OutputRamps JoinDisplayShows(DisplayGamma& gamma, const ShowEntry& show, const OutputRamps& current,
                             const ProcessCheck& running) {
    // Holds the current ramps until the edit replaces them with the record's choice.
    OutputRamps before = current;
    gamma.EditSharedRecord([&](const std::string& text) {
        SharedGammaRecord record = ParseGammaRecord(text);
        DropShow(record, show, running);
        // Ramps no live show recorded stand only if they were never given back: the outputs
        // they name are still the display's.
        const bool keep = !record.Before.empty() && (!record.LiveShows.empty() || SameOutputs(record.Before, current));
        // For example, a show records ramp R, applies its own and dies. The next show finds the
        // dimmed ramp as `current`, but the dead entry is dropped and the outputs match, so R is
        // kept as the one to give back.
        if (!keep) record.Before = current;
        // A show without a usable entry is not counted as live, yet it still gets the ramps to
        // give back.
        if (IsWellFormedShow(show)) record.LiveShows.push_back(show);
        before = record.Before;
        return FormatGammaRecord(record);
    });
    return before;
}

// With shows A and B live, A's leaving returns nothing and keeps the record; B's leaving then
// returns the ramps recorded before A started.
std::optional<OutputRamps> LeaveDisplayShows(DisplayGamma& gamma, const ShowEntry& show, const OutputRamps& fallback,
                                             const ProcessCheck& running) {
    std::optional<OutputRamps> giveBack = fallback;
    gamma.EditSharedRecord([&](const std::string& text) {
        SharedGammaRecord record = ParseGammaRecord(text);
        DropShow(record, show, running);
        if (!record.LiveShows.empty()) {
            // Another show still needs its ramp on the display, so the fallback is withdrawn too.
            giveBack.reset();
            return FormatGammaRecord(record);
        }
        if (!record.Before.empty()) giveBack = record.Before;
        // Empty text clears the recorded ramps with the last show, so the next join starts from
        // the ramps it finds.
        return std::string();
    });
    return giveBack;
}

// Uses the record's own format with a single show, so sections for later outputs can simply be
// appended to the note.
std::string WatchdogNote(const ShowEntry& show, const OutputRamps& before) {
    return FormatGammaRecord({{show}, before});
}

}  // namespace drellion
