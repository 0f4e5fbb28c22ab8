// The show's peak memory against its floor: texture storage, frame buffers and an empty GLX
// program, each measured in the same run.
#pragma once

#include <string>

namespace drellion {

// Prints the texture storage of each picture group, the frame buffers of the show's GLX
// configuration at its window's size, the peak RSS of drellion_empty_glx (next to this
// program), and the peak RSS of `show /s` over `seconds`, its ratio to the sum of the three,
// its RSS over time and what its memory is made of at its peak and at the end.
int BenchMemory(int seconds, const std::string& show);

}  // namespace drellion
