// The rhythm and noise parts of the score: kick, clap, hats, shaker and the sweeps into sections.
#include "music/score_writer.h"

namespace gen::music {

// Kick: a soft beat per bar when it enters, then beats one and three with a ghost note.
void WriteKick(ScoreWriter& score) {
    for (int bar = 8; bar < 16; ++bar) {
        score.Add(Instrument::Kick, bar, 0, 1.0, 0, bar < 12 ? 0.55 : 0.65, 0.0, 0.03);
        if (bar >= 12) score.Add(Instrument::Kick, bar, 8, 1.0, 0, 0.55, 0.0, 0.03);
    }
    for (int bar = 16; bar < 48; ++bar) {
        score.Add(Instrument::Kick, bar, 0, 1.0, 0, 0.85, 0.0, 0.03);
        score.Add(Instrument::Kick, bar, 8, 1.0, 0, 0.75, 0.0, 0.03);
        if (bar >= 24 && bar % 2 == 1) score.Add(Instrument::Kick, bar, 11, 1.0, 0, 0.4, 0.0, 0.05);
    }
}

// Clap: on beats two and four through the full sections, with a ghost before every fourth bar.
void WriteClap(ScoreWriter& score) {
    for (int bar = 14; bar < 16; ++bar) score.Add(Instrument::Clap, bar, 12, 1.0, 0, 0.4 + 0.15 * (bar - 14), -0.1, 0.05);
    for (int bar = 16; bar < 48; ++bar) {
        score.Add(Instrument::Clap, bar, 4, 1.0, 0, 0.7, -0.1, 0.06);
        score.Add(Instrument::Clap, bar, 12, 1.0, 0, 0.75, -0.1, 0.06);
        if (bar % 4 == 3) score.Add(Instrument::Clap, bar, 15, 1.0, 0, 0.3, 0.2, 0.1);
    }
}

// Hats: off-beat eighths when they enter, sixteenths with off-beat accents in the full sections.
void WriteHats(ScoreWriter& score) {
    for (int bar = 8; bar < 16; ++bar) {
        for (int step = 2; step < kStepsPerBar; step += 4) score.Add(Instrument::Hat, bar, step, 1.0, 0, 0.55, -0.3, 0.1);
    }
    for (int bar = 16; bar < 48; ++bar) {
        for (int step = 0; step < kStepsPerBar; ++step) {
            if (bar < 24 && step % 2 == 1) continue;
            const double velocity = step % 4 == 2 ? 0.8 : (step % 2 == 1 ? 0.42 : 0.3);
            const bool open = step == 14 && bar % 4 == 3;
            score.Add(Instrument::Hat, bar, step, open ? 3.0 : 1.0, 0, velocity, step % 2 == 0 ? -0.3 : -0.15, 0.12);
        }
    }
    for (int bar = 48; bar < 52; ++bar) {
        for (int step = 2; step < kStepsPerBar; step += 4) {
            score.Add(Instrument::Hat, bar, step, 1.0, 0, 0.55 - 0.08 * (bar - 48), -0.3, 0.1);
        }
    }
}

// Shaker: sixteenths that push the off-beats, through every section, louder where the band plays;
// it thins out over the last bars and comes back over the first ones, so the loop point breathes.
void WriteShaker(ScoreWriter& score) {
    for (int bar = 0; bar < kLoopBars; ++bar) {
        double level = 0.4;
        if (bar < 2) level = 0.2 + 0.1 * bar;
        if (bar >= kLoopBars - 2) level = 0.3 - 0.1 * (bar - (kLoopBars - 2));
        if (bar >= 8 && bar < 16) level = 0.55;
        if (bar >= 16 && bar < 48) level = 0.75;
        if (bar >= 48 && bar < 56) level = 0.5;
        for (int step = 0; step < kStepsPerBar; ++step) {
            const double accent = step % 4 == 2 ? 1.0 : (step % 2 == 1 ? 0.6 : 0.4);
            score.Add(Instrument::Shaker, bar, step, 1.0, 0, level * accent, 0.35, 0.15);
        }
    }
}

// Sweeps: two bars of rising noise into each new section (the loop point itself stays clear).
void WriteSweeps(ScoreWriter& score) {
    constexpr struct {
        int bar;
        double velocity;
    } kSweeps[] = {{6, 0.5}, {14, 0.7}, {30, 0.8}, {46, 0.9}, {54, 0.6}};
    for (const auto& sweep : kSweeps) score.Add(Instrument::Sweep, sweep.bar, 0, 2.0 * kStepsPerBar, 0, sweep.velocity, 0.6, 0.0);
}

}  // namespace gen::music
