// The synthesiser's voices; each renders one note of the score into the mix bus.
#pragma once

#include "music/mix_bus.h"
#include "music/score.h"

namespace gen::music {

// Six detuned polyBLEP saws (three per side) through a 24 dB low-pass that follows `cutoff` and a slow LFO.
void RenderPadNote(const NoteEvent& note, const LoopAutomation& cutoff, MixBus& bus);

// Round sub bass: sine with a little second harmonic, gently saturated and smoothed.
void RenderBassNote(const NoteEvent& note, MixBus& bus);

// Plucked saw pair with a resonant low-pass whose envelope depth follows `brightness`.
void RenderPluckNote(const NoteEvent& note, const LoopAutomation& brightness, MixBus& bus);

// Soft kick: a sine sweeping from about 125 Hz down to 44 Hz with a quick decay.
void RenderKick(const NoteEvent& note, MixBus& bus);

// Hi-hat: seeded noise band-limited to about 5-7 kHz with a short (or, for long notes, open) decay.
void RenderHat(const NoteEvent& note, MixBus& bus);

// The motif's bell: a two-operator FM tone whose strike is bright and whose body is round.
void RenderBellNote(const NoteEvent& note, MixBus& bus);

// Shaker: seeded noise in a band round 6 kHz with a soft attack.
void RenderShaker(const NoteEvent& note, MixBus& bus);

// Clap: three quick bursts of noise round 1.7 kHz and a short body.
void RenderClap(const NoteEvent& note, MixBus& bus);

// Sweep: band-passed noise rising in pitch and level over the note's length.
void RenderSweep(const NoteEvent& note, MixBus& bus);

}  // namespace gen::music
