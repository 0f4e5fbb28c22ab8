// The show's CPU while the display sleeps, against the same show awake.
#pragma once

namespace drellion {

// Runs the whole show with its music twice on the X11 shell, DPMS first reading "off", then
// as the server says, and prints the process's CPU over `seconds` of each as a share of one
// core, with the frames drawn and the loop's waits.
int BenchSleepingDisplay(int seconds);

}  // namespace drellion
