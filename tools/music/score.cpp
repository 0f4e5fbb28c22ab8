// The track's chords and its sections in D dorian at 98 BPM, 64 bars long, and the curves over them.
#include "music/score.h"

#include <array>

#include "music/score_writer.h"
#include "music/track_sections.h"

namespace gen::music {
namespace {

constexpr Chord kDm9{38, {53, 57, 60, 64}, {62, 65, 69, 72, 76}};
constexpr Chord kG6{43, {55, 59, 62, 64}, {62, 67, 71, 74, 76}};
constexpr Chord kFmaj9{41, {55, 57, 60, 64}, {60, 65, 69, 72, 76}};
constexpr Chord kAm7{45, {52, 55, 60, 64}, {60, 64, 67, 69, 72}};
constexpr Chord kCadd9{36, {55, 60, 62, 64}, {60, 62, 64, 67, 72}};

// Chord of every two-bar slot; the last one (Am7) resolves into the first (Dm9) at the loop point.
constexpr std::array<Chord, kLoopBars / 2> kProgression{
    kDm9, kG6, kFmaj9, kAm7,    // bars 0-7: pad, the bell's motif, the shaker; the bass at bar 4
    kDm9, kG6, kFmaj9, kAm7,    // bars 8-15: bass, kick and hats
    kDm9, kG6, kFmaj9, kAm7,    // bars 16-23: the groove, the arpeggio creeps in
    kDm9, kG6, kFmaj9, kAm7,    // bars 24-31: arpeggio in eighths, the motif an octave up
    kDm9, kCadd9, kG6, kAm7,    // bars 32-39: arpeggio in sixteenths
    kDm9, kCadd9, kFmaj9, kAm7, // bars 40-47: arpeggio climbs under the motif
    kFmaj9, kG6, kDm9, kCadd9,  // bars 48-55: breakdown
    kDm9, kG6, kFmaj9, kAm7,    // bars 56-63: return to the intro
};

// The measured sections cover the loop end to end, in order.
constexpr bool SectionsTileTheLoop() {
    int bar = 0;
    for (const TrackSection& section : kTrackSections) {
        if (section.firstBar != bar || section.endBar <= bar) return false;
        bar = section.endBar;
    }
    return bar == kLoopBars;
}
static_assert(SectionsTileTheLoop(), "the track's sections must cover the loop");

}  // namespace

const Chord& ChordAt(int bar) { return kProgression[static_cast<std::size_t>(bar / 2)]; }

// Builds the notes of every voice and the automation curves; the seed is fixed so every run matches.
Arrangement ComposeTrack() {
    ScoreWriter score(0x44524C4E4D555332ull);
    WritePad(score);
    WriteBass(score);
    WritePluck(score);
    WriteMotif(score);
    WriteKick(score);
    WriteClap(score);
    WriteHats(score);
    WriteShaker(score);
    WriteSweeps(score);
    return Arrangement{
        score.Take(),
        LoopAutomation({{0, 1500}, {8, 1600}, {16, 1800}, {24, 2000}, {40, 2600}, {47, 2700}, {48, 1900}, {52, 1600},
                        {56, 1500}, {60, 1400}},
                       kLoopBars),
        LoopAutomation({{12, 0.3}, {20, 0.45}, {24, 0.65}, {32, 0.9}, {40, 1.0}, {47, 0.9}, {48, 0.7}, {55, 0.45},
                        {60, 0.35}},
                       kLoopBars),
    };
}

}  // namespace gen::music
