// A minimal four-channel ProTracker module made by the tests: one looped one-cycle sample and
// one short pattern, so the module path has something real to play.
#pragma once

#include <string>

namespace drellion::test {

// Rows the pattern plays before its break, and the song's length at the default speed
// (6 ticks of 20 ms a row).
inline constexpr int TinyModuleRows = 8;
inline constexpr double TinyModuleSeconds = TinyModuleRows * 6 * 0.02;

// The bytes of an "M.K." module: a 32-byte sine cycle looped, notes on rows 0 and 4 of
// channel 1 and a pattern break on the last row, so the song loops every TinyModuleSeconds.
std::string TinyModule();

}  // namespace drellion::test
