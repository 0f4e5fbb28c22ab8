// What the parts of the score share: the chord of every bar and the note collector.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "music/score.h"

namespace gen::music {

// A chord as the voices use it: bass root, four pad notes and five arpeggio tones.
struct Chord {
    int bass;
    std::array<int, 4> pad;
    std::array<int, 5> arp;
};

// Chord sounding in `bar`.
const Chord& ChordAt(int bar);

// Collects notes with a little seeded variation in loudness.
class ScoreWriter {
public:
    // Starts an empty score whose variations follow `seed`.
    explicit ScoreWriter(std::uint64_t seed) : random_(seed) {}

    // Adds one note; `steps` is how many sixteenths the key is held.
    void Add(Instrument instrument, int bar, int step, double steps, int midi, double velocity, double pan,
             double humanise) {
        const double varied = velocity * (1.0 + humanise * random_.Bipolar());
        notes_.push_back({instrument, bar * kBarSamples + step * kStepSamples,
                          static_cast<std::int64_t>(steps * kStepSamples), midi, varied, pan, random_.NextBits()});
    }

    // Hands over the collected notes.
    std::vector<NoteEvent> Take() { return std::move(notes_); }

private:
    SeededRandom random_;
    std::vector<NoteEvent> notes_;
};

// The pitched parts: pad, bass, the pluck arpeggio and the bell motif.
void WritePad(ScoreWriter& score);
void WriteBass(ScoreWriter& score);
void WritePluck(ScoreWriter& score);
void WriteMotif(ScoreWriter& score);

// The rhythm and noise parts: kick, clap, hats, shaker and the sweeps between sections.
void WriteKick(ScoreWriter& score);
void WriteClap(ScoreWriter& score);
void WriteHats(ScoreWriter& score);
void WriteShaker(ScoreWriter& score);
void WriteSweeps(ScoreWriter& score);

}  // namespace gen::music
