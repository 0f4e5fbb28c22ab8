// The pitched parts of the score: pad chords, bass lines, the pluck arpeggio and the bell's motif.
#include <array>
#include <span>

#include "music/score_writer.h"

namespace gen::music {
namespace {

// One note of the motif: where it starts in its two-bar cell, how long it is held, its pitch.
struct MotifNote {
    int bar;  // 0 or 1 within the cell
    int step;
    double steps;
    int midi;
};

// The motif: four two-bar cells, each a rising figure (3 + 3 + 2 + 2 sixteenths) that settles on a
// long note and answers with two notes in its second bar. Every note is in D dorian and the long
// ones are chord tones or ninths of whichever chord of the track they fall on.
using MotifCell = std::array<MotifNote, 7>;
constexpr std::array<MotifCell, 4> kMotif{{
    {{{0, 0, 3, 74}, {0, 3, 3, 77}, {0, 6, 2, 81}, {0, 8, 2, 79}, {0, 10, 6, 76}, {1, 4, 2, 72}, {1, 6, 9, 74}}},
    {{{0, 0, 3, 74}, {0, 3, 3, 76}, {0, 6, 2, 79}, {0, 8, 2, 83}, {0, 10, 6, 81}, {1, 4, 2, 79}, {1, 6, 9, 76}}},
    {{{0, 0, 3, 72}, {0, 3, 3, 76}, {0, 6, 2, 79}, {0, 8, 2, 77}, {0, 10, 6, 76}, {1, 4, 2, 72}, {1, 6, 9, 69}}},
    {{{0, 0, 3, 72}, {0, 3, 3, 76}, {0, 6, 2, 79}, {0, 8, 2, 81}, {0, 10, 6, 79}, {1, 4, 2, 76}, {1, 6, 9, 74}}},
}};

// Plays cells [firstCell, endCell) of the motif, cell c in bars firstBar + 2c and + 2c + 1, `octaves`
// up, at `velocity`.
void WriteMotifPass(ScoreWriter& score, int firstBar, std::size_t firstCell, std::size_t endCell, int octaves,
                    double velocity) {
    for (std::size_t cell = firstCell; cell < endCell; ++cell) {
        for (const MotifNote& note : kMotif[cell]) {
            const bool longNote = note.steps >= 6;
            const double pan = longNote ? -0.15 : 0.2;
            score.Add(Instrument::Bell, firstBar + 2 * static_cast<int>(cell) + note.bar, note.step, note.steps,
                      note.midi + 12 * octaves, velocity * (note.step == 0 ? 1.0 : 0.85), pan, 0.05);
        }
    }
}

// Tone orders over the chord's five arpeggio tones (value 5+ means the tone an octave up).
constexpr std::array<int, 16> kArpUp{0, 2, 4, 2, 1, 3, 4, 3, 0, 2, 4, 3, 1, 4, 3, 2};
constexpr std::array<int, 16> kArpClimb{4, 3, 1, 2, 0, 2, 3, 7, 4, 2, 1, 3, 0, 3, 4, 9};

// Adds the arpeggio notes of one bar on the steps `every` apart.
void WriteArpBar(ScoreWriter& score, int bar, std::span<const int, 16> order, int every, double velocity,
                 double steps) {
    const auto& tones = ChordAt(bar).arp;
    for (int step = 0; step < kStepsPerBar; step += every) {
        const int index = order[static_cast<std::size_t>(step)];
        const int midi = tones[static_cast<std::size_t>(index % 5)] + 12 * (index / 5);
        const double accent = step % 4 == 0 ? 1.0 : 0.78;
        const double pan = -0.45 + 0.22 * static_cast<double>(index % 5);
        score.Add(Instrument::Pluck, bar, step, steps, midi, velocity * accent, pan, 0.06);
    }
}

}  // namespace

// Pad: one chord every two bars, quieter while the arpeggio carries the piece.
void WritePad(ScoreWriter& score) {
    for (int bar = 0; bar < kLoopBars; bar += 2) {
        double velocity = 0.75;
        if (bar >= 8 && bar < 16) velocity = 0.72;
        if (bar >= 16 && bar < 24) velocity = 0.68;
        if (bar >= 24 && bar < 48) velocity = 0.55;
        const auto& pad = ChordAt(bar).pad;
        for (std::size_t i = 0; i < pad.size(); ++i) {
            const double pan = -0.3 + 0.2 * static_cast<double>(i);
            score.Add(Instrument::Pad, bar, 0, 2.0 * kStepsPerBar, pad[i], velocity, pan, 0.04);
        }
    }
}

// Bass: long notes when it enters, a syncopated figure in the middle, long fading notes in the breakdown.
void WriteBass(ScoreWriter& score) {
    for (int bar = 4; bar < 16; ++bar) {
        const double velocity = bar < 8 ? 0.45 + 0.04 * (bar - 4) : 0.75;
        score.Add(Instrument::Bass, bar, 0, 15.0, ChordAt(bar).bass, velocity, 0.0, 0.03);
    }
    for (int bar = 16; bar < 48; ++bar) {
        const int root = ChordAt(bar).bass;
        score.Add(Instrument::Bass, bar, 0, 5.5, root, 0.9, 0.0, 0.04);
        score.Add(Instrument::Bass, bar, 6, 1.5, root, 0.6, 0.0, 0.06);
        score.Add(Instrument::Bass, bar, 10, 3.5, root, 0.72, 0.0, 0.05);
        if (bar % 2 == 1) score.Add(Instrument::Bass, bar, 14, 1.5, root + 7, 0.5, 0.0, 0.05);
    }
    for (int bar = 48; bar < 56; bar += 2) {
        score.Add(Instrument::Bass, bar, 0, 30.0, ChordAt(bar).bass, 0.75 - 0.08 * (bar - 48) / 2, 0.0, 0.0);
    }
}

// Pluck arpeggio: creeps in, carries the middle, thins out over the breakdown and fades before the loop point.
void WritePluck(ScoreWriter& score) {
    for (int bar = 16; bar < 24; ++bar) WriteArpBar(score, bar, kArpUp, bar < 20 ? 4 : 2, 0.45 + 0.04 * (bar - 16), 1.5);
    for (int bar = 24; bar < 32; ++bar) WriteArpBar(score, bar, kArpUp, 2, 0.8, 1.5);
    for (int bar = 32; bar < 40; ++bar) WriteArpBar(score, bar, kArpUp, 1, 0.8, 1.0);
    for (int bar = 40; bar < 48; ++bar) WriteArpBar(score, bar, kArpClimb, 1, 0.75, 1.0);
    for (int bar = 48; bar < 52; ++bar) WriteArpBar(score, bar, kArpClimb, 4, 0.7 - 0.08 * (bar - 48), 2.0);
    for (int bar = 52; bar < 56; ++bar) WriteArpBar(score, bar, kArpClimb, 8, 0.45 - 0.06 * (bar - 52), 3.0);
}

// The bell's motif: it enters five seconds in, comes back an octave up over the groove, sings over
// the climbing arpeggio, carries the breakdown and is half told in the return. The bars round the
// loop point are left to the pad and the shaker, so the loop turns over on a breath.
void WriteMotif(ScoreWriter& score) {
    WriteMotifPass(score, 0, 1, 4, 0, 0.6);
    WriteMotifPass(score, 24, 0, 4, 1, 0.35);
    WriteMotifPass(score, 40, 0, 4, 0, 0.5);
    WriteMotifPass(score, 48, 0, 4, 0, 0.5);
    WriteMotifPass(score, 56, 0, 2, 0, 0.55);
}

}  // namespace gen::music
