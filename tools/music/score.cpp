// Sections, chord progression and patterns of the track in D dorian at 98 BPM, 64 bars long.
#include "music/score.h"

#include <array>
#include <span>
#include <utility>

namespace gen::music {
namespace {

// A chord as the voices use it: bass root, four pad notes and five arpeggio tones.
struct Chord {
    int bass;
    std::array<int, 4> pad;
    std::array<int, 5> arp;
};

constexpr Chord kDm9{38, {53, 57, 60, 64}, {62, 65, 69, 72, 76}};
constexpr Chord kG6{43, {55, 59, 62, 64}, {62, 67, 71, 74, 76}};
constexpr Chord kFmaj9{41, {55, 57, 60, 64}, {60, 65, 69, 72, 76}};
constexpr Chord kAm7{45, {52, 55, 60, 64}, {60, 64, 67, 69, 72}};
constexpr Chord kCadd9{36, {55, 60, 62, 64}, {60, 62, 64, 67, 72}};

// Chord of every two-bar slot; the last one (Am7) resolves into the first (Dm9) at the loop point.
constexpr std::array<Chord, kLoopBars / 2> kProgression{
    kDm9, kG6, kFmaj9, kAm7,    // bars 0-7: pad intro
    kDm9, kG6, kFmaj9, kAm7,    // bars 8-15: bass, then the kick
    kDm9, kG6, kFmaj9, kAm7,    // bars 16-23: hats, the arpeggio creeps in
    kDm9, kG6, kFmaj9, kAm7,    // bars 24-31: arpeggio in eighths
    kDm9, kCadd9, kG6, kAm7,    // bars 32-39: arpeggio in sixteenths
    kDm9, kCadd9, kFmaj9, kAm7, // bars 40-47: arpeggio climbs
    kFmaj9, kG6, kDm9, kCadd9,  // bars 48-55: breakdown
    kDm9, kG6, kFmaj9, kAm7,    // bars 56-63: return to the intro
};

// Chord sounding in `bar`.
const Chord& ChordAt(int bar) { return kProgression[static_cast<std::size_t>(bar / 2)]; }

// Sample index of a step inside a bar.
std::int64_t StepStart(int bar, int step) { return bar * kBarSamples + step * kStepSamples; }

// Collects notes with a little seeded variation in loudness.
class ScoreWriter {
public:
    // Starts an empty score whose variations follow `seed`.
    explicit ScoreWriter(std::uint64_t seed) : random_(seed) {}

    // Adds one note; `steps` is how many sixteenths the key is held.
    void Add(Instrument instrument, int bar, int step, double steps, int midi, double velocity, double pan,
             double humanise) {
        const double varied = velocity * (1.0 + humanise * random_.Bipolar());
        notes_.push_back({instrument, StepStart(bar, step), static_cast<std::int64_t>(steps * kStepSamples), midi,
                          varied, pan, random_.NextBits()});
    }

    // Hands over the collected notes.
    std::vector<NoteEvent> Take() { return std::move(notes_); }

private:
    SeededRandom random_;
    std::vector<NoteEvent> notes_;
};

// Pad: one chord every two bars, quieter while the arpeggio carries the piece.
void WritePad(ScoreWriter& score) {
    for (int bar = 0; bar < kLoopBars; bar += 2) {
        double velocity = 1.0;
        if (bar >= 16 && bar < 24) velocity = 0.72;
        if (bar >= 24 && bar < 48) velocity = 0.6;
        const auto& pad = ChordAt(bar).pad;
        for (std::size_t i = 0; i < pad.size(); ++i) {
            const double pan = -0.3 + 0.2 * static_cast<double>(i);
            score.Add(Instrument::Pad, bar, 0, 2.0 * kStepsPerBar, pad[i], velocity, pan, 0.04);
        }
    }
}

// Bass: long notes when it enters, a syncopated figure in the middle, long fading notes in the breakdown.
void WriteBass(ScoreWriter& score) {
    for (int bar = 8; bar < 16; ++bar) {
        score.Add(Instrument::Bass, bar, 0, 15.0, ChordAt(bar).bass, bar == 8 ? 0.6 : 0.75, 0.0, 0.03);
    }
    for (int bar = 16; bar < 48; ++bar) {
        const int root = ChordAt(bar).bass;
        score.Add(Instrument::Bass, bar, 0, 5.5, root, 0.9, 0.0, 0.04);
        score.Add(Instrument::Bass, bar, 6, 1.5, root, 0.6, 0.0, 0.06);
        score.Add(Instrument::Bass, bar, 10, 3.5, root, 0.72, 0.0, 0.05);
        if (bar % 2 == 1) score.Add(Instrument::Bass, bar, 14, 1.5, root + 7, 0.5, 0.0, 0.05);
    }
    for (int bar = 48; bar < 52; bar += 2) {
        score.Add(Instrument::Bass, bar, 0, 30.0, ChordAt(bar).bass, bar == 48 ? 0.75 : 0.55, 0.0, 0.0);
    }
}

// Kick: a single soft beat per bar at first, then beats one and three with a ghost note.
void WriteKick(ScoreWriter& score) {
    for (int bar = 12; bar < 16; ++bar) {
        score.Add(Instrument::Kick, bar, 0, 1.0, 0, 0.6, 0.0, 0.03);
        if (bar == 15) score.Add(Instrument::Kick, bar, 8, 1.0, 0, 0.5, 0.0, 0.03);
    }
    for (int bar = 16; bar < 48; ++bar) {
        score.Add(Instrument::Kick, bar, 0, 1.0, 0, 0.85, 0.0, 0.03);
        score.Add(Instrument::Kick, bar, 8, 1.0, 0, 0.75, 0.0, 0.03);
        if (bar >= 24 && bar % 2 == 1) score.Add(Instrument::Kick, bar, 11, 1.0, 0, 0.4, 0.0, 0.05);
    }
}

// Hats: off-beat eighths when they enter, quiet sixteenths with off-beat accents in the middle.
void WriteHats(ScoreWriter& score) {
    for (int bar = 16; bar < 24; ++bar) {
        for (int step = 2; step < kStepsPerBar; step += 4) {
            score.Add(Instrument::Hat, bar, step, 1.0, 0, 0.6, 0.3, 0.1);
        }
    }
    for (int bar = 24; bar < 48; ++bar) {
        for (int step = 0; step < kStepsPerBar; ++step) {
            const double velocity = step % 4 == 2 ? 0.75 : (step % 2 == 1 ? 0.38 : 0.25);
            const bool open = step == 14 && bar % 4 == 3;
            score.Add(Instrument::Hat, bar, step, open ? 3.0 : 1.0, 0, velocity, step % 2 == 0 ? 0.3 : 0.15, 0.12);
        }
    }
    for (int bar = 48; bar < 50; ++bar) {
        for (int step = 2; step < kStepsPerBar; step += 4) {
            score.Add(Instrument::Hat, bar, step, 1.0, 0, bar == 48 ? 0.5 : 0.3, 0.3, 0.1);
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

// Pluck arpeggio: creeps in, carries the middle, thins out over the breakdown and fades before the loop point.
void WritePluck(ScoreWriter& score) {
    for (int bar = 20; bar < 24; ++bar) WriteArpBar(score, bar, kArpUp, 2, 0.45 + 0.05 * (bar - 20), 1.5);
    for (int bar = 24; bar < 32; ++bar) WriteArpBar(score, bar, kArpUp, 2, 0.8, 1.5);
    for (int bar = 32; bar < 40; ++bar) WriteArpBar(score, bar, kArpUp, 1, 0.8, 1.0);
    for (int bar = 40; bar < 48; ++bar) WriteArpBar(score, bar, kArpClimb, 1, 0.8, 1.0);
    for (int bar = 48; bar < 52; ++bar) WriteArpBar(score, bar, kArpClimb, 4, 0.75 - 0.08 * (bar - 48), 2.0);
    for (int bar = 52; bar < 56; ++bar) WriteArpBar(score, bar, kArpClimb, 8, 0.5 - 0.06 * (bar - 52), 3.0);
    for (int bar = 56; bar < 60; ++bar) {
        const auto& tones = ChordAt(bar).arp;
        score.Add(Instrument::Pluck, bar, 0, 3.0, tones[4], 0.32 - 0.05 * (bar - 56), 0.25, 0.0);
    }
}

}  // namespace

// Builds the notes of every voice and the automation curves; the seed is fixed so every run matches.
Arrangement ComposeTrack() {
    ScoreWriter score(0x44524C4E4D555331ull);
    WritePad(score);
    WriteBass(score);
    WriteKick(score);
    WriteHats(score);
    WritePluck(score);
    return Arrangement{
        score.Take(),
        LoopAutomation({{0, 650}, {8, 1100}, {16, 1500}, {24, 1700}, {40, 2300}, {47, 2400}, {48, 1500}, {52, 900},
                        {56, 650}, {60, 560}},
                       kLoopBars),
        LoopAutomation({{20, 0.25}, {24, 0.55}, {32, 0.85}, {40, 1.0}, {47, 0.9}, {48, 0.6}, {55, 0.3}, {60, 0.2}},
                       kLoopBars),
    };
}

}  // namespace gen::music
