// The plucked arpeggio voice: two slightly detuned saws through a low-pass with a decaying envelope.
#include <cmath>

#include "music/envelope.h"
#include "music/filters.h"
#include "music/oscillators.h"
#include "music/voices.h"

namespace gen::music {
namespace {

constexpr Envelope kPluckEnvelope{0.002, 0.42, 0.0, 0.12};
constexpr double kPluckGain = 0.3;
constexpr double kFilterFloorHz = 800.0;
constexpr double kFilterSweepHz = 6000.0;
constexpr double kFilterDecaySeconds = 0.2;
constexpr double kResonance = 1.5;
constexpr int kControlInterval = 8;
constexpr Sends kPluckSends{0.5, 0.2};

}  // namespace

// Renders the pluck; louder notes open the filter further.
void RenderPluckNote(const NoteEvent& note, const LoopAutomation& brightness, MixBus& bus) {
    SeededRandom random(note.seed);
    const double hz = MidiToHz(note.midi);
    BlepSaw first(hz, random.Uniform());
    // Raising the second saw by 6 cents multiplies its pitch by about 1.0035, so a 440 Hz note
    // beats roughly 1.5 times a second. The two phases are drawn in separate statements, which
    // fixes their order for a given seed.
    BlepSaw second(hz * std::exp2(6.0 / 1200.0), random.Uniform());
    StateVariableFilter filter;
    const PanGains pan = EqualPowerPan(note.pan);
    // The curve is read once, at the note's start, so a held note keeps its depth even if the
    // automation moves on.
    const double depth = brightness.At(BarAt(note.start)) * note.velocity;
    const double held = static_cast<double>(note.length) / kSampleRate;
    // The envelope's end sets how many samples are rendered, not the key's hold alone; rounding up
    // keeps a fractional last sample.
    const auto total = static_cast<std::int64_t>(std::ceil(kPluckEnvelope.End(held) * kSampleRate));
    const double gain = kPluckGain * note.velocity;
    for (std::int64_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Updating every eighth sample avoids an exponential per sample. Since 0 passes the test,
        // the filter is configured before its first Process call.
        if (i % kControlInterval == 0) {
            // With hz 440 and depth 0.5 the corner starts at 800 + 220 + 3000 = 4020 Hz and has
            // dropped to about 2124 Hz after 0.2 s.
            const double corner = kFilterFloorHz + hz * 0.5 + kFilterSweepHz * depth * std::exp(-t / kFilterDecaySeconds);
            filter.Configure(corner, kResonance);
        }
        const double raw = 0.5 * (first.Next() + second.Next());
        const double value = filter.Process(raw).low * gain * kPluckEnvelope.Level(t, held);
        bus.Add(note.start + i, value * pan.left, value * pan.right, kPluckSends);
    }
}

}  // namespace gen::music
