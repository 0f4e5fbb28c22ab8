// Starting this program again as the show, and waiting for it without a busy loop.
#include "platform/linux/linux_show_child.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/linux/linux_signals.h"

extern char** environ;

namespace drellion {

void PollShowChild(int pidfd) {
    pollfd entry{pidfd, POLLIN, 0};
    poll(&entry, 1, 500);
}

int RunShowChild(const std::string& program, const ShowChildWait& wait) {
    // The child's signal actions start from the defaults (this process ignores SIGPIPE), and it
    // inherits no descriptor but the standard three (the bus, the X connection, the lock).
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&defaults, signal);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string name = program;
    char show[] = "/s";
    char* arguments[] = {name.data(), show, nullptr};
    pid_t child = -1;
    const int failed = posix_spawn(&child, program.c_str(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        errno = failed;
        return -1;
    }
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, child, 0));
    bool passedOn = false;
    for (;;) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child || (ended < 0 && errno != EINTR)) {
            if (pidfd >= 0) close(pidfd);
            if (ended != child) return 1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (StopSignalled() && !passedOn) {
            kill(child, SIGTERM);
            passedOn = true;
        }
        if (pidfd >= 0) {
            wait(pidfd);
        } else {
            usleep(100 * 1000);  // a kernel without pidfd_open: a short nap between looks
        }
    }
}

}  // namespace drellion
