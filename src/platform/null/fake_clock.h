// A clock that moves only when told: for tests and the in-memory platform.
#pragma once

#include "platform/clock.h"

namespace drellion::test {

// Milliseconds that advance by hand, a settable time of day and repeatable seeds.
class FakeClock final : public Clock {
public:
    std::int64_t NowMs() const override { return now_; }
    TimeOfDay LocalTime() const override { return Time; }
    std::uint64_t SeedReading() const override { return static_cast<std::uint64_t>(now_); }
    // Moves the clock forward by `ms`.
    void Advance(std::int64_t ms) { now_ += ms; }

    TimeOfDay Time{12, 34, 56};  // what the clock overlay reads

private:
    std::int64_t now_ = 1000;
};

}  // namespace drellion::test
