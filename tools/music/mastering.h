// Master chain of the loop: folding the tails, tone shaping, loudness measurement and peak limiting.
// Every stage treats the buffer as a circle so the loop point stays seamless.
#pragma once

#include <cstddef>

#include "music/stereo_buffer.h"

namespace gen::music {

// Adds everything after `loopFrames` (reverb, delay and release tails) onto the start, then cuts there.
void FoldTailOntoStart(StereoBuffer& buffer, std::size_t loopFrames);

// Removes rumble below 30 Hz and softens the top above 8.5 kHz.
void ApplyMasterTone(StereoBuffer& loop);

// Integrated loudness in LUFS (ITU-R BS.1770: K-weighting, 400 ms blocks, absolute and relative gates).
double IntegratedLoudness(const StereoBuffer& loop);

// Largest absolute sample of either channel.
double SamplePeak(const StereoBuffer& buffer);

// Multiplies both channels by `gain`.
void ApplyGain(StereoBuffer& buffer, double gain);

// Look-ahead limiter that keeps every sample at or below `ceiling` with smooth gain changes.
void LimitPeaks(StereoBuffer& loop, double ceiling);

}  // namespace gen::music
