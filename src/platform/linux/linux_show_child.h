// The idle mode's shows as child processes: the waiting process never holds a GL context or a
// picture, and answers its callers (the session bus) while a show runs.
#pragma once

#include <functional>
#include <string>

namespace drellion {

// Waits until the descriptor `pidfd` is readable (the child ended), a signal arrived, or about
// half a second passed, serving whatever else the caller listens to meanwhile.
using ShowChildWait = std::function<void(int pidfd)>;

// Runs the show ("/s") of the saver `program` in a child process and waits for its end with
// `wait`; a stop signal to this process is passed on to the child. The child's exit code (128 +
// the signal's number when a signal ended it), or -1 with errno when it could not start.
int RunShowChild(const std::string& program, const ShowChildWait& wait);

// The plain wait: poll on the descriptor alone.
void PollShowChild(int pidfd);

}  // namespace drellion
