// The noise voices that give the track its top and its motion: shaker, clap and rising sweeps.
#include <algorithm>
#include <cmath>

#include "music/envelope.h"
#include "music/filters.h"
#include "music/voices.h"

namespace gen::music {
namespace {

constexpr double kShakerGain = 1.0;
constexpr double kShakerCentreHz = 5000.0;
constexpr double kShakerLowCutHz = 3800.0;
constexpr double kShakerHighCutHz = 6400.0;
constexpr Envelope kShakerEnvelope{0.008, 0.03, 0.0, 0.015};
constexpr Sends kShakerSends{0.1, 0.12};

constexpr double kClapGain = 2.3;
constexpr double kClapCentreHz = 1700.0;
constexpr double kClapHighCutHz = 5000.0;
constexpr double kClapBurstSeconds = 0.009;  // three quick bursts before the body
constexpr int kClapBursts = 3;
constexpr Envelope kClapEnvelope{0.001, 0.11, 0.0, 0.05};
constexpr Sends kClapSends{0.0, 0.35};

constexpr double kSweepGain = 0.16;
constexpr double kSweepFromHz = 350.0;
constexpr double kSweepToHz = 7000.0;
constexpr double kSweepFadeSeconds = 0.03;
constexpr Sends kSweepSends{0.15, 0.4};

}  // namespace

// Renders one shaker hit: noise in a band round 6 kHz with a soft attack, so it rustles rather than ticks.
void RenderShaker(const NoteEvent& note, MixBus& bus) {
    SeededRandom random(note.seed);
    StateVariableFilter band;
    StateVariableFilter lowCut;
    FourPoleLowPass highCut;
    band.Configure(kShakerCentreHz, 1.1);
    lowCut.Configure(kShakerLowCutHz, 0.7);
    // A 4-pole cut above the band keeps the rustle out of the harsh top.
    highCut.Configure(kShakerHighCutHz);
    const double held = kShakerEnvelope.attack + kShakerEnvelope.decay * 2.0;
    const auto total = static_cast<std::int64_t>(std::ceil(kShakerEnvelope.End(held) * kSampleRate));
    const PanGains pan = EqualPowerPan(note.pan);
    const double gain = kShakerGain * note.velocity;
    for (std::int64_t i = 0; i < total; ++i) {
        const double banded = lowCut.Process(band.Process(random.Bipolar()).band).high;
        const double filtered = highCut.Process(banded);
        const double value = filtered * gain * kShakerEnvelope.Level(static_cast<double>(i) / kSampleRate, held);
        bus.Add(note.start + i, value * pan.left, value * pan.right, kShakerSends);
    }
}

// Renders one clap: a few short bursts of mid-band noise, then a decaying body that the room opens up.
void RenderClap(const NoteEvent& note, MixBus& bus) {
    SeededRandom random(note.seed);
    StateVariableFilter band;
    StateVariableFilter highCut;
    band.Configure(kClapCentreHz, 0.9);
    highCut.Configure(kClapHighCutHz, 0.7);
    const double held = kClapBursts * kClapBurstSeconds;
    const auto total = static_cast<std::int64_t>(std::ceil(kClapEnvelope.End(held) * kSampleRate));
    const PanGains pan = EqualPowerPan(note.pan);
    const double gain = kClapGain * note.velocity;
    for (std::int64_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        // Each burst restarts the envelope; the last one decays into the body.
        const double sinceBurst = t < held ? std::fmod(t, kClapBurstSeconds) : t - (kClapBursts - 1) * kClapBurstSeconds;
        const double level = t < held ? kClapEnvelope.HeldLevel(sinceBurst) : kClapEnvelope.Level(sinceBurst, kClapBurstSeconds);
        const double value = highCut.Process(band.Process(random.Bipolar()).band).low * gain * level;
        bus.Add(note.start + i, value * pan.left, value * pan.right, kClapSends);
    }
}

// Renders a sweep over the note's length: noise through a band-pass that climbs from low to high
// while it swells, moving across the stereo field, cut off short at the downbeat it leads into.
void RenderSweep(const NoteEvent& note, MixBus& bus) {
    SeededRandom random(note.seed);
    StateVariableFilter band;
    const double seconds = static_cast<double>(note.length) / kSampleRate;
    const auto total = static_cast<std::int64_t>(std::ceil((seconds + kSweepFadeSeconds) * kSampleRate));
    const double gain = kSweepGain * note.velocity;
    for (std::int64_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / kSampleRate;
        const double progress = std::min(t / seconds, 1.0);
        if (i % 16 == 0) band.Configure(kSweepFromHz * std::pow(kSweepToHz / kSweepFromHz, progress), 1.6);
        const double fade = t < seconds ? 1.0 : 0.5 + 0.5 * std::cos(kPi * (t - seconds) / kSweepFadeSeconds);
        const double value = band.Process(random.Bipolar()).band * gain * progress * progress * fade;
        const PanGains pan = EqualPowerPan(note.pan * (2.0 * progress - 1.0));
        bus.Add(note.start + i, value * pan.left, value * pan.right, kSweepSends);
    }
}

}  // namespace gen::music
