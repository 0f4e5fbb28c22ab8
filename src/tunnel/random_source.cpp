// The show's random generator and its draws.
#include "tunnel/random_source.h"

#include <cmath>

namespace drellion {

RandomSource::RandomSource(std::function<std::uint64_t()> seeder) : seeder_(std::move(seeder)) {
    Reseed();
}

void RandomSource::Reseed() {
    engine_.seed(seeder_ ? seeder_() : 0);
}

double RandomSource::Uniform() {
    return static_cast<double>(engine_() >> 11) * 0x1.0p-53;
}

int RandomSource::U(int n) {
    if (n <= 0) return 0;
    return static_cast<int>(Uniform() * n);
}

double RandomSource::N(double sigma) {
    double u, v, s;
    do {
        u = 2.0 * Uniform() - 1.0;
        v = 2.0 * Uniform() - 1.0;
        s = u * u + v * v;
    } while (s >= 1.0 || s == 0.0);
    return sigma * u * std::sqrt(-2.0 * std::log(s) / s);
}

int RandomSource::Show_Pause() {
    Reseed();
    return 5000 + U(15000);
}

std::function<std::uint64_t()> ClockSeeder(const Clock& clock) {
    // A call counter is mixed in so that two re-seeds within one clock tick still differ.
    return [&clock, calls = std::uint64_t{0}]() mutable {
        const std::uint64_t now = clock.SeedReading();
        std::uint64_t z = now + 0x9E3779B97F4A7C15ull * ++calls;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    };
}

}  // namespace drellion
