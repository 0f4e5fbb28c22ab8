// The system's clocks behind the core's Clock.
#include <chrono>
#include <ctime>

#include "platform/clock.h"

namespace drellion {

// Steady time does not jump when the wall clock is set; its epoch is arbitrary, so only the
// difference between two readings means anything.
std::int64_t SystemClock::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

TimeOfDay SystemClock::LocalTime() const {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    // Microsoft's function takes the result first, the POSIX one takes the time first.
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return {local.tm_hour, local.tm_min, local.tm_sec};
}

std::uint64_t SystemClock::SeedReading() const {
    // The raw tick count, not cut down to milliseconds as in NowMs.
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace drellion
