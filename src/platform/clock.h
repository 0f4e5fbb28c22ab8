// The one source of time of the core: the steady milliseconds, the local time of day and the
// random seed. Shells pass the system clock, tests a fake one.
#pragma once

#include <cstdint>

namespace drellion {

// A wall-clock time of day.
struct TimeOfDay {
    int Hour = 0, Minute = 0, Second = 0;
};

// Time as the core sees it.
class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since an arbitrary start, never going backwards.
    virtual std::int64_t NowMs() const = 0;
    // The local time of day now, for the clock overlay.
    virtual TimeOfDay LocalTime() const = 0;
    // A fine-grained reading to seed the random draws from (it may repeat; callers mix in
    // a counter).
    virtual std::uint64_t SeedReading() const = 0;
};

// The system's clocks: steady time, local time and a nanosecond seed.
class SystemClock final : public Clock {
public:
    std::int64_t NowMs() const override;
    TimeOfDay LocalTime() const override;
    std::uint64_t SeedReading() const override;
};

}  // namespace drellion
