// Spectral figures of a stretch of audio: where its energy sits and how loud it is.
#pragma once

#include <span>

namespace gen::music {

struct SpectrumFigures {
    double centroidHz;       // power-weighted mean frequency of the Hann-windowed spectra
    double shareAbove4kHz;   // fraction of the power at or above 4 kHz, 0..1
    double rmsDb;            // RMS level in dBFS
};

// Measures `samples` (one channel, usually the mid of a stereo pair) at `sampleRate` Hz, in
// 4096-sample frames that overlap by half.
SpectrumFigures MeasureSpectrum(std::span<const float> samples, int sampleRate);

}  // namespace gen::music
