// The one source of time of the core: shells pass a steady clock, tests a fake one.
#pragma once

#include <chrono>
#include <cstdint>

namespace drellion {

// Milliseconds on a clock that never goes backwards.
class Clock {
public:
    virtual ~Clock() = default;
    // The current time in milliseconds since an arbitrary start.
    virtual std::int64_t NowMs() const = 0;
};

// The system's steady clock.
class SteadyClock final : public Clock {
public:
    std::int64_t NowMs() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

}  // namespace drellion
