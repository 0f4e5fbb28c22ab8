// Small numeric helpers of the music synthesiser: pitch, decibels, panning and a seeded generator.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

namespace gen::music {

inline constexpr int kSampleRate = 44100;
inline constexpr double kPi = std::numbers::pi;
inline constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Frequency in Hz of a MIDI note number (A4 = 69 = 440 Hz).
inline double MidiToHz(double note) { return 440.0 * std::exp2((note - 69.0) / 12.0); }

// Linear gain of a level in decibels.
inline double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Level in decibels of a linear gain (floored at -300 dB for silence).
inline double GainToDb(double gain) { return gain > 1e-15 ? 20.0 * std::log10(gain) : -300.0; }

// Equal-power pan gains for a position in [-1 (left), 1 (right)].
struct PanGains {
    float left;
    float right;
};

// Gains that place a mono signal at `pan` without changing its power.
inline PanGains EqualPowerPan(double pan) {
    const double angle = (pan + 1.0) * kPi * 0.25;
    return {static_cast<float>(std::cos(angle)), static_cast<float>(std::sin(angle))};
}

// SplitMix64 generator: a fixed seed gives the same sequence on every machine.
class SeededRandom {
public:
    // Starts the sequence at `seed`.
    explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

    // Next 64 random bits.
    std::uint64_t NextBits() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }

    // Uniform value in [0, 1).
    double Uniform() { return static_cast<double>(NextBits() >> 11) * 0x1.0p-53; }

    // Uniform value in [-1, 1).
    double Bipolar() { return 2.0 * Uniform() - 1.0; }

private:
    std::uint64_t state_;
};

}  // namespace gen::music
