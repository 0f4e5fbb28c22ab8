// The sub bass: a sine with a touch of second harmonic, soft-clipped and smoothed by a one-pole.
#include <cmath>

#include "music/envelope.h"
#include "music/filters.h"
#include "music/oscillators.h"
#include "music/voices.h"

namespace gen::music {
namespace {

constexpr Envelope kBassEnvelope{0.008, 0.35, 0.75, 0.05};
constexpr double kBassGain = 0.075;
constexpr double kDrive = 1.5;
constexpr double kSecondHarmonic = 0.3;
constexpr Sends kBassSends{0.0, 0.03};

}  // namespace

// Renders the bass note centred in the stereo image.
void RenderBassNote(const NoteEvent& note, MixBus& bus) {
    const double hz = MidiToHz(note.midi);
    SineOscillator fundamental;
    SineOscillator second;
    OnePoleLowPass smooth;
    smooth.Configure(700.0);
    const double held = static_cast<double>(note.length) / kSampleRate;
    const auto total = static_cast<std::int64_t>(std::ceil(kBassEnvelope.End(held) * kSampleRate));
    const double gain = kBassGain * note.velocity / std::tanh(kDrive);
    for (std::int64_t i = 0; i < total; ++i) {
        const double raw = fundamental.Next(hz) + kSecondHarmonic * second.Next(2.0 * hz);
        const double level = kBassEnvelope.Level(static_cast<double>(i) / kSampleRate, held);
        // Saturating after the envelope makes loud notes a little richer than quiet ones.
        const double shaped = smooth.Process(std::tanh(kDrive * level * raw)) * gain;
        bus.Add(note.start + i, shaped, shaped, kBassSends);
    }
}

}  // namespace gen::music
