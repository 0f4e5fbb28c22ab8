// Frame intervals while the show's pictures stream in.
#pragma once

namespace drellion {

// Prints the median and 99th-percentile frame interval of tunnel frames while the rest of a
// group streams in after the first pair (the show's share per frame, and for comparison a
// whole picture in one frame), against frames after the stream ended; `runs` groups.
int BenchStream(int runs);

}  // namespace drellion
