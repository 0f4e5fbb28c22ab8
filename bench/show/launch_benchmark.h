// Launch to the first tunnel frame against its floor.
#pragma once

namespace drellion {

// Prints the time from start to the show's first tunnel frame and its floor (the GL window
// and context made, the first pair of pictures decoded, tiled and uploaded, nothing else),
// each measured `runs` times in a fresh process of its own, alternately.
int BenchLaunch(int runs);

}  // namespace drellion
