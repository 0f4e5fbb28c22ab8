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

// Quiet hi-hat: seeded noise band-limited to 6.5-9.5 kHz with a short (or, for long notes, open) decay.
void RenderHat(const NoteEvent& note, MixBus& bus);

}  // namespace gen::music
