// fork and exec with pipes, and the end of the child.
#include "child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

namespace drellion {

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                           bool readOutput) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("no pipe for " + arguments.front());
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("cannot start " + arguments.front());
    if (pid_ == 0) {
        dup2(in[0], STDIN_FILENO);
        // Without readOutput nothing holds the pipe's write end after the closes, so ReadLine
        // returns empty at once.
        dup2(readOutput ? out[1] : STDERR_FILENO, STDOUT_FILENO);
        close(in[0]);
        // If the child kept this copy of the write end, it would never see the end of its own
        // input after CloseInput.
        close(in[1]);
        close(out[0]);
        close(out[1]);
        // putenv stores the pointer itself; the strings only have to last until the exec.
        for (const std::string& variable : environment) putenv(const_cast<char*>(variable.c_str()));
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails, so a bad path shows as exit status 127 from Wait. _exit
        // skips the exit handlers and buffered output inherited from the parent.
        _exit(127);
    }
    close(in[0]);
    // With this end open here, ReadLine would block after the child's end instead of finishing.
    close(out[1]);
    input_ = in[1];
    output_ = out[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) Stop();
    CloseInput();
    if (output_ >= 0) close(output_);
}

std::string ChildProcess::ReadLine() {
    std::string line;
    char byte;
    while (read(output_, &byte, 1) == 1 && byte != '\n') line += byte;
    return line;
}

void ChildProcess::CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
}

int ChildProcess::Stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    // 500 polls of 10 ms make the 5 s limit.
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // The child is reaped, so its number may be reused; -1 keeps later calls from
            // signalling or awaiting a stranger.
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return -1;
}

// There is no time limit: a child that reads to the end of its input needs CloseInput first.
int ChildProcess::Wait() {
    if (pid_ <= 0) return -1;
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string OwnFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().string();
}

}  // namespace drellion
