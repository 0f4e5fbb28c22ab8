// Xlib used from more than one thread: the show's quick end reads the event queue and gives the
// ramps back beside the show's thread.
#pragma once

namespace drellion {

// Makes Xlib safe for threads; must come before any other Xlib call of the process.
void PrepareXlibForThreads();

}  // namespace drellion
