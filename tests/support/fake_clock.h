// A clock that moves only when a test says so.
#pragma once

#include "platform/clock.h"

namespace drellion::test {

// Milliseconds that advance by hand.
class FakeClock final : public Clock {
public:
    std::int64_t NowMs() const override { return now_; }
    // Moves the clock forward by `ms`.
    void Advance(std::int64_t ms) { now_ += ms; }

private:
    std::int64_t now_ = 1000;
};

}  // namespace drellion::test
