// The soft kick (swept sine) and the quiet hats (band-limited seeded noise).
#include <cmath>

#include "music/envelope.h"
#include "music/filters.h"
#include "music/oscillators.h"
#include "music/voices.h"

namespace gen::music {
namespace {

constexpr double kKickGain = 0.17;
constexpr double kKickLowHz = 44.0;
constexpr double kKickSweepHz = 80.0;
constexpr double kKickSweepSeconds = 0.03;
constexpr Envelope kKickEnvelope{0.003, 0.16, 0.0, 0.08};
constexpr double kKickHoldSeconds = 0.3;
constexpr Sends kKickSends{0.0, 0.04};

constexpr double kHatGain = 0.9;
constexpr double kHatHighPassHz = 4800.0;
constexpr double kHatLowPassHz = 7200.0;
constexpr Envelope kClosedHatEnvelope{0.0006, 0.028, 0.0, 0.02};
constexpr Envelope kOpenHatEnvelope{0.0006, 0.11, 0.0, 0.05};
constexpr Sends kHatSends{0.0, 0.15};

}  // namespace

// Renders one kick; the sweep is fast enough to thump and slow enough not to click.
void RenderKick(const NoteEvent& note, MixBus& bus) {
    SineOscillator body;
    const auto total = static_cast<std::int64_t>(std::ceil(kKickEnvelope.End(kKickHoldSeconds) * kSampleRate));
    const double gain = kKickGain * note.velocity;
    for (std::int64_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double hz = kKickLowHz + kKickSweepHz * std::exp(-t / kKickSweepSeconds);
        const double value = std::tanh(1.2 * body.Next(hz)) / std::tanh(1.2) * gain *
                             kKickEnvelope.Level(t, kKickHoldSeconds);
        bus.Add(note.start + i, value, value, kKickSends);
    }
}

// Renders one hat; notes held longer than a step ring as an open hat.
void RenderHat(const NoteEvent& note, MixBus& bus) {
    SeededRandom random(note.seed);
    StateVariableFilter highPass;
    StateVariableFilter lowPassFirst;
    StateVariableFilter lowPassSecond;
    StateVariableFilter lowPassThird;
    highPass.Configure(kHatHighPassHz, 0.7);
    // Three stages make a 6-pole Butterworth low-pass, so the hats sit at 5-7 kHz and stay soft above 8 kHz.
    lowPassFirst.Configure(kHatLowPassHz, 0.5176);
    lowPassSecond.Configure(kHatLowPassHz, 0.7071);
    lowPassThird.Configure(kHatLowPassHz, 1.9319);
    const bool open = note.length > kStepSamples;
    const Envelope& envelope = open ? kOpenHatEnvelope : kClosedHatEnvelope;
    const double held = envelope.attack + envelope.decay * 3.0;
    const auto total = static_cast<std::int64_t>(std::ceil(envelope.End(held) * kSampleRate));
    const PanGains pan = EqualPowerPan(note.pan);
    const double gain = kHatGain * note.velocity;
    for (std::int64_t i = 0; i < total; ++i) {
        const double noise = random.Bipolar();
        const double low = lowPassSecond.Process(lowPassFirst.Process(highPass.Process(noise).high).low).low;
        const double band = lowPassThird.Process(low).low;
        const double value = band * gain * envelope.Level(static_cast<double>(i) / kSampleRate, held);
        bus.Add(note.start + i, value * pan.left, value * pan.right, kHatSends);
    }
}

}  // namespace gen::music
