// A program started by a benchmark, with its input and output on pipes.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace drellion {

class ChildProcess {
public:
    // Starts `arguments` (the program first), with `environment` ("NAME=value") added to ours;
    // its output comes to ReadLine, or goes to our error output when `readOutput` is false.
    // Throws std::runtime_error when it cannot be started.
    ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment = {},
                 bool readOutput = true);
    // Ends it (SIGTERM, then SIGKILL after 5 s) if it still runs.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // One line of its output, without the newline; empty at its end.
    std::string ReadLine();
    // Closes its input (it sees the end of it).
    void CloseInput();
    // Sends SIGTERM and waits up to 5 s, then SIGKILL; returns its exit status (-1 when killed).
    int Stop();
    // Waits for its end; returns its exit status (-1 when a signal ended it).
    int Wait();

private:
    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
};

// The folder the running program lies in.
std::string OwnFolder();

}  // namespace drellion
