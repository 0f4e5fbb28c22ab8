// CPU time of the benchmark and of its X server, to tell whose work a frame's time is.
#pragma once

#include <X11/Xlib.h>

namespace drellion {

// Milliseconds of CPU this process has used, all its threads (llvmpipe's included).
double OwnCpuMs();

// Milliseconds of CPU the calling thread has used.
double ThreadCpuMs();

// The X server's process on a local connection; 0 when it cannot be told.
int ServerProcess(Display* display);

// Milliseconds of CPU process `pid` has used (10 ms steps); 0 when it cannot be read.
double ProcessCpuMs(int pid);

}  // namespace drellion
