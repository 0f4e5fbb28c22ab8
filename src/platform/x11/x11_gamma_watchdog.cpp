// Spawning the watchdog with posix_spawn and talking to it through a pipe.
#include "platform/x11/x11_gamma_watchdog.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "shell/gamma_watchdog_mode.h"

extern char** environ;

namespace drellion {
namespace {

// Owns the pipe's write end. Closing it, in the destructor or by the kernel when the process dies,
// gives the watchdog end of file on its standard input.
class X11GammaWatchdog final : public GammaWatchdog {
public:
    explicit X11GammaWatchdog(int pipe) : pipe_(pipe) {}
    ~X11GammaWatchdog() override { close(pipe_); }
    X11GammaWatchdog(const X11GammaWatchdog&) = delete;
    X11GammaWatchdog& operator=(const X11GammaWatchdog&) = delete;

    void Tell(const std::string& text) override {
        std::size_t done = 0;
        while (done < text.size()) {
            // A pipe may take only part of the text, so the rest is sent from `done` on. An
            // interrupted write is repeated.
            const ssize_t put = write(pipe_, text.data() + done, text.size() - done);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) return;  // the watchdog is gone (SIGPIPE is ignored)
            done += static_cast<std::size_t>(put);
        }
    }

private:
    int pipe_;
};

}  // namespace

std::unique_ptr<GammaWatchdog> StartX11GammaWatchdog(const std::string& display) {
    int ends[2];
    // Close-on-exec keeps the write end out of the child. If the child held a copy, its own read
    // would never reach end of file. The dup2 below gives it the read end as standard input
    // without that flag.
    if (pipe2(ends, O_CLOEXEC) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[0], STDIN_FILENO);
    // It says nothing, and must not hold the show's output open for whoever reads it to the end.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none, defaults;
    sigemptyset(&none);
    sigemptyset(&defaults);
    // Ignored signals and the signal mask survive an exec, so these are put back to their defaults
    // and the mask is emptied.
    for (int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGPIPE}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    // A session of its own keeps the terminal's Ctrl+C and hang-up from reaching the watchdog
    // along with the show.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    std::string option(GammaWatchdogOption);
    std::string name = display;
    char program[] = "drellion";
    char* arguments[] = {program, option.data(), name.data(), nullptr};
    pid_t child = 0;
    // Runs this same executable again with the watchdog option and the display name. posix_spawn
    // returns the error number itself, 0 on success.
    const int failed = posix_spawn(&child, "/proc/self/exe", &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Only the child may hold the read end: then Tell's write fails once the watchdog is gone,
    // instead of filling a pipe nobody reads.
    close(ends[0]);
    if (failed != 0) {
        close(ends[1]);
        return nullptr;
    }
    return std::make_unique<X11GammaWatchdog>(ends[1]);
}

// Blocks until end of file, an error or `limit` bytes, and returns what came by then. With a limit
// of 5000, a full first read of 4096 leaves the next one at most 904.
std::string ReadStandardInput(std::size_t limit) {
    std::string text;
    char buffer[4096];
    while (text.size() < limit) {
        const ssize_t got = read(STDIN_FILENO, buffer, std::min(sizeof buffer, limit - text.size()));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text;
}

}  // namespace drellion
