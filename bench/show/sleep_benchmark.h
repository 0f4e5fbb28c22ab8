// The show's CPU while the display sleeps, against the same show awake; and awake alone.
#pragma once

namespace drellion {

// Runs the whole show with its music twice on the X11 shell, DPMS first reading "off", then
// as the server says, and prints the process's CPU over `seconds` of each as a share of one
// core, with the frames drawn and the loop's waits.
int BenchSleepingDisplay(int seconds);

// Runs the whole show once on the X11 shell, awake, and prints its frames per second and its
// CPU per frame over `seconds`: the whole process (llvmpipe's threads too) and the frame loop's
// thread; for the web page's benchmark to set beside the browser's.
int BenchAwakeShow(int seconds);

}  // namespace drellion
