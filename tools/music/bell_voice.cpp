// The motif's voice: a two-operator FM bell whose brightness fades faster than its body.
#include <cmath>

#include "music/envelope.h"
#include "music/voices.h"

namespace gen::music {
namespace {

constexpr Envelope kBellEnvelope{0.002, 0.9, 0.0, 0.35};
constexpr double kBellGain = 0.4;
constexpr double kModulatorRatio = 2.0;     // harmonic: the note reads as a pitch, not a clang
constexpr double kShimmerRatio = 7.0;       // a faint high partial for the strike
constexpr double kIndexStart = 2.6;
constexpr double kIndexFloor = 0.35;
constexpr double kIndexDecaySeconds = 0.22;
constexpr double kShimmerDecaySeconds = 0.05;
constexpr double kRightDetune = 1.0025;     // four cents apart for a little width
constexpr Sends kBellSends{0.38, 0.3};

// One side of the bell: a sine carrier phase-modulated by a partial an octave up and a brief high one.
class BellSide {
public:
    BellSide(double hz, double phase) : step_(kTwoPi * hz / kSampleRate), phase_(phase) {}

    // Next sample `t` seconds after the strike.
    double Next(double t) {
        const double index = kIndexFloor + (kIndexStart - kIndexFloor) * std::exp(-t / kIndexDecaySeconds);
        const double shimmer = 0.5 * std::exp(-t / kShimmerDecaySeconds);
        const double value = std::sin(phase_ + index * std::sin(kModulatorRatio * phase_) +
                                      shimmer * std::sin(kShimmerRatio * phase_));
        phase_ = std::fmod(phase_ + step_, kTwoPi);
        return value;
    }

private:
    double step_;
    double phase_;
};

}  // namespace

void RenderBellNote(const NoteEvent& note, MixBus& bus) {
    SeededRandom random(note.seed);
    const double hz = MidiToHz(note.midi);
    const double phase = kTwoPi * random.Uniform();
    BellSide left(hz, phase);
    BellSide right(hz * kRightDetune, phase);
    const PanGains pan = EqualPowerPan(note.pan);
    const double held = static_cast<double>(note.length) / kSampleRate;
    const auto total = static_cast<std::int64_t>(std::ceil(kBellEnvelope.End(held) * kSampleRate));
    const double gain = kBellGain * note.velocity;
    for (std::int64_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double level = gain * kBellEnvelope.Level(t, held);
        bus.Add(note.start + i, left.Next(t) * level * pan.left, right.Next(t) * level * pan.right, kBellSends);
    }
}

}  // namespace gen::music
