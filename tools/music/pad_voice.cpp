// The detuned-saw pad: three saws per channel, each channel through a swept 4-pole low-pass.
#include <array>
#include <cmath>

#include "music/envelope.h"
#include "music/filters.h"
#include "music/oscillators.h"
#include "music/voices.h"

namespace gen::music {
namespace {

constexpr Envelope kPadEnvelope{1.0, 0.0, 1.0, 1.4};
constexpr std::array<double, 3> kLeftDetuneCents{-11.0, -1.5, 7.0};
constexpr std::array<double, 3> kRightDetuneCents{-7.0, 2.5, 11.0};
constexpr double kPadGain = 0.15;
constexpr Sends kPadSends{0.0, 0.45};
constexpr int kControlInterval = 32;   // samples between filter updates
constexpr double kLfoBars = 8.0;       // LFO period; divides the loop so it stays continuous
constexpr double kLfoDepth = 0.2;

// One channel of the pad: detuned saws into a 4-pole Butterworth low-pass.
class PadChannel {
public:
    // Three saws at `hz` detuned by `cents`, with seeded starting phases.
    PadChannel(double hz, const std::array<double, 3>& cents, SeededRandom& random)
        : saws_{BlepSaw(hz * std::exp2(cents[0] / 1200.0), random.Uniform()),
                BlepSaw(hz * std::exp2(cents[1] / 1200.0), random.Uniform()),
                BlepSaw(hz * std::exp2(cents[2] / 1200.0), random.Uniform())} {}

    // Moves the low-pass corner.
    void SetCutoff(double hz) { lowPass_.Configure(hz); }

    // Next filtered sample.
    double Next() {
        const double raw = (saws_[0].Next() + saws_[1].Next() + saws_[2].Next()) / 3.0;
        return lowPass_.Process(raw);
    }

private:
    std::array<BlepSaw, 3> saws_;
    FourPoleLowPass lowPass_;
};

}  // namespace

// Renders the pad note from its start to the end of its release.
void RenderPadNote(const NoteEvent& note, const LoopAutomation& cutoff, MixBus& bus) {
    SeededRandom random(note.seed);
    const double hz = MidiToHz(note.midi);
    PadChannel left(hz, kLeftDetuneCents, random);
    PadChannel right(hz, kRightDetuneCents, random);
    const PanGains pan = EqualPowerPan(note.pan);
    const double keyTrack = std::pow(hz / 220.0, 0.3);
    const double held = static_cast<double>(note.length) / kSampleRate;
    const auto total = static_cast<std::int64_t>(std::ceil(kPadEnvelope.End(held) * kSampleRate));
    const double gain = kPadGain * note.velocity;
    for (std::int64_t i = 0; i < total; ++i) {
        const std::int64_t at = note.start + i;
        if (i % kControlInterval == 0) {
            const double bar = BarAt(at);
            const double lfo = 1.0 + kLfoDepth * std::sin(kTwoPi * bar / kLfoBars);
            const double corner = cutoff.At(bar) * lfo * keyTrack;
            left.SetCutoff(corner);
            right.SetCutoff(corner);
        }
        const double level = gain * kPadEnvelope.Level(static_cast<double>(i) / kSampleRate, held);
        // Each side keeps most of its own saws and borrows a little of the other for a soft image.
        const double l = left.Next() * level;
        const double r = right.Next() * level;
        bus.Add(at, (0.8 * l + 0.2 * r) * pan.left * std::sqrt(2.0), (0.8 * r + 0.2 * l) * pan.right * std::sqrt(2.0),
                kPadSends);
    }
}

}  // namespace gen::music
