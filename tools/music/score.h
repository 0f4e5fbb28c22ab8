// The composition: tempo grid, sections, chords and every note of the looping track.
#pragma once

#include <cstdint>
#include <vector>

#include "music/dsp_math.h"
#include "music/loop_automation.h"

namespace gen::music {

inline constexpr int kBeatsPerMinute = 98;
inline constexpr int kStepsPerBar = 16;  // sixteenth notes
inline constexpr int kLoopBars = 64;
// 98 BPM makes a sixteenth exactly 6750 samples, so every note starts on a whole sample.
inline constexpr std::int64_t kStepSamples = kSampleRate * 15 / kBeatsPerMinute;
static_assert(kStepSamples * kBeatsPerMinute == kSampleRate * 15, "tempo must give whole-sample steps");
inline constexpr std::int64_t kBarSamples = kStepSamples * kStepsPerBar;
inline constexpr std::int64_t kLoopSamples = kBarSamples * kLoopBars;

// The synthesiser voices the score can play.
enum class Instrument { Pad, Bass, Pluck, Kick, Hat, Bell, Shaker, Clap, Sweep };

// One note: when it starts and how long its key is held (samples), pitch, loudness and placement.
struct NoteEvent {
    Instrument instrument;
    std::int64_t start;
    std::int64_t length;
    int midi;
    double velocity;     // 0..1
    double pan;          // -1 left .. 1 right
    std::uint64_t seed;  // starting phases and noise of this note
};

// Everything the renderer needs: the notes and the curves that shape them over the loop.
struct Arrangement {
    std::vector<NoteEvent> notes;
    LoopAutomation padCutoff;        // Hz, before the slow LFO
    LoopAutomation pluckBrightness;  // 0..1 depth of the pluck's filter envelope
};

// Writes out the whole piece: the intro with the bell's motif, bass and kick, the groove and the
// arpeggio's peak, breakdown, return.
Arrangement ComposeTrack();

// Position in bars of a sample index.
inline double BarAt(std::int64_t sample) { return static_cast<double>(sample) / static_cast<double>(kBarSamples); }

}  // namespace gen::music
