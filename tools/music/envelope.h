// Attack-decay-sustain-release envelope evaluated in closed form from the time since note-on.
#pragma once

#include <cmath>

#include "music/dsp_math.h"

namespace gen::music {

// Stateless ADSR: a raised-cosine attack, exponential decay and a release that lands exactly on zero.
struct Envelope {
    double attack;   // seconds to full level
    double decay;    // time constant (s) of the fall towards sustain; 0 holds full level
    double sustain;  // level held after the decay, 0..1
    double release;  // time constant (s) of the release

    // The release runs this many time constants before it reaches zero.
    static constexpr double kReleaseSpan = 6.0;

    // Level while the key is held, `t` seconds after note-on.
    double HeldLevel(double t) const {
        if (t < attack) return 0.5 - 0.5 * std::cos(kPi * t / attack);
        if (decay <= 0.0) return 1.0;
        return sustain + (1.0 - sustain) * std::exp(-(t - attack) / decay);
    }

    // Level `t` seconds after note-on for a key held `held` seconds.
    double Level(double t, double held) const {
        if (t < held) return HeldLevel(t);
        const double u = (t - held) / release;
        if (u >= kReleaseSpan) return 0.0;
        const double floor = std::exp(-kReleaseSpan);
        return HeldLevel(held) * (std::exp(-u) - floor) / (1.0 - floor);
    }

    // Seconds after note-on at which the level has returned to zero.
    double End(double held) const { return held + release * kReleaseSpan; }
};

}  // namespace gen::music
