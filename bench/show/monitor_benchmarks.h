// The show's frames on several monitors against one monitor.
#pragma once

namespace drellion {

// Prints frames per second of the show's drawing on the display's monitors (the tunnel on the
// primary and black elsewhere, and a tunnel on each) against one monitor, measured with
// `frames` frames of each per layer count, and where the time of a frame goes.
int BenchMonitors(int frames);

}  // namespace drellion
