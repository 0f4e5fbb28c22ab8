// The idle mode's loop and its argument.
#include "shell/idle_mode.h"

#include <charconv>
#include <cmath>

namespace drellion {

bool IsIdleLaunch(const std::vector<std::string>& arguments) {
    return arguments.size() == 2 && arguments[0] == "--idle";
}

std::optional<std::uint32_t> ParseIdleMinutes(std::string_view text) {
    double minutes = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), minutes);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!std::isfinite(minutes) || minutes <= 0 || minutes > MaxIdleMinutes) return std::nullopt;
    const double ms = std::round(minutes * 60000.0);
    if (ms < 1) return std::nullopt;
    return static_cast<std::uint32_t>(ms);
}

int RunIdleMode(IdleSource& idle, const std::function<int()>& runShow,
                const std::function<void(const std::string&)>& report, IdleInhibition* inhibition) {
    while (idle.WaitForIdle()) {
        if (inhibition && inhibition->Inhibited()) {
            // The film plays on: a show may come a whole idle period after it ends, not at once.
            if (!idle.WaitForActivityOrRelease([inhibition] { return !inhibition->Inhibited(); })) break;
            idle.RestartCount();
            continue;
        }
        const int code = runShow();
        if (code != 0) return code;
        // The input that ended the show is the user's return; a show that ended otherwise
        // waits for it, so that it never starts again on the same idle period.
        if (!idle.WaitForActivity()) break;
    }
    const std::string failure = idle.Failure();
    if (failure.empty()) return 0;
    report(failure);
    return 1;
}

}  // namespace drellion
