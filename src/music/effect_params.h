// Parameter records of the two effect types the music chain uses, and their type numbers.
#pragma once

#include <variant>

namespace drellion {

// Effect type numbers a channel's effects are created with.
inline constexpr int FxTypeParamEq = 7;
inline constexpr int FxTypeReverb = 8;

// One peaking equaliser band: centre frequency (Hz), bandwidth (semitones), gain (dB).
struct EqParams {
    float Center = 0.0f;
    float Bandwidth = 0.0f;
    float Gain = 0.0f;
};

// The reverb: input gain (dB), reverb mix (dB), reverb time (ms) and the ratio of the
// high-frequency reverb time to the reverb time.
struct ReverbParams {
    float InGain = 0.0f;
    float ReverbMix = 0.0f;
    float ReverbTime = 0.0f;
    float HighFreqRTRatio = 0.0f;
};

// The parameters of either effect type.
using EffectParameters = std::variant<EqParams, ReverbParams>;

// What a band does right after it is attached: 8 kHz, an octave wide, flat.
inline constexpr EqParams DefaultEqParams{8000.0f, 12.0f, 0.0f};
// What a reverb does right after it is attached: full mix, one second, a dull top.
inline constexpr ReverbParams DefaultReverbParams{0.0f, 0.0f, 1000.0f, 0.001f};

}  // namespace drellion
