// The random draws of the show: U(n), the half-normal |N(σ)| + c, and Show_Pause.
#pragma once

#include <cstdint>
#include <functional>
#include <random>

#include "platform/clock.h"

namespace drellion {

// One pseudo-random generator for the whole show, re-seeded where the show says so.
class RandomSource {
public:
    // `seeder` gives a fresh seed each time the show re-seeds (the clock in the product,
    // a counter in tests).
    explicit RandomSource(std::function<std::uint64_t()> seeder);

    // Seeds the generator again from the seeder.
    void Reseed();
    // A uniform integer 0 <= r < n (0 when n <= 0).
    int U(int n);
    // A normally distributed real with mean 0 and standard deviation sigma (polar method).
    double N(double sigma);
    // Re-seeds, then returns 5000 + U(15000) milliseconds: a pause of 5 to 20 seconds.
    int Show_Pause();

private:
    // A uniform real in [0, 1).
    double Uniform();

    std::function<std::uint64_t()> seeder_;
    std::mt19937_64 engine_;
};

// A seeder from the clock's seed reading, never giving the same seed twice in one run.
std::function<std::uint64_t()> ClockSeeder(const Clock& clock);

}  // namespace drellion
