// Other processes through /proc: an id out of range is nobody, and a stamp names one process
// of this user's, never another user's, a zombie, or the same id running another program.
#include "platform/linux/linux_processes.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>

namespace drellion {
namespace {

// A child that waits until its pipe is closed, then runs sleep.
struct Child {
    pid_t Pid = -1;
    int Go = -1;

    // `asUser`: the id the child switches to first (0: stay this user).
    explicit Child(uid_t asUser = 0) {
        int ends[2];
        if (pipe(ends) != 0) return;
        Pid = fork();
        if (Pid == 0) {
            close(ends[1]);
            if (asUser != 0 && (setgid(asUser) != 0 || setuid(asUser) != 0)) _exit(3);
            char byte;
            while (read(ends[0], &byte, 1) > 0) {
            }
            execl("/bin/sleep", "sleep", "30", static_cast<char*>(nullptr));
            _exit(4);
        }
        close(ends[0]);
        Go = ends[1];
    }
    ~Child() {
        if (Go >= 0) close(Go);
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
    // Lets the child run its program, and waits (up to a second) until it does.
    void RunProgram() {
        close(Go);
        Go = -1;
        const std::string link = "/proc/" + std::to_string(Pid) + "/exe";
        for (int tries = 0; tries < 500; ++tries) {
            char exe[256] = {};
            if (readlink(link.c_str(), exe, sizeof exe - 1) > 0 && std::string(exe).ends_with("/sleep")) return;
            usleep(2000);
        }
    }
};

TEST(LinuxProcesses, IdsOutOfRangeAreNobodyAndNotCutToAnotherProcessesId) {
    const std::int64_t own = getpid();
    EXPECT_TRUE(LinuxProcessRunning(own));
    EXPECT_FALSE(LinuxProcessStamp(own).empty());
    EXPECT_EQ(LinuxProcessStamp(own), LinuxProcessStamp(own)) << "a stamp stays while the process runs";
    for (const std::int64_t wide : {own + (std::int64_t{1} << 32), std::int64_t{1} << 31, std::int64_t{0}, std::int64_t{-1}}) {
        EXPECT_FALSE(LinuxProcessRunning(wide)) << wide;
        EXPECT_EQ(LinuxProcessStamp(wide), "") << wide;
    }
}

TEST(LinuxProcesses, AStampNamesOneLiveProcessOfThisUserRunningOneProgram) {
    Child child;
    ASSERT_GT(child.Pid, 0);
    const std::string forked = LinuxProcessStamp(child.Pid);
    EXPECT_FALSE(forked.empty());
    EXPECT_NE(forked, LinuxProcessStamp(getpid())) << "another process, started later";
    child.RunProgram();
    const std::string running = LinuxProcessStamp(child.Pid);
    EXPECT_FALSE(running.empty());
    EXPECT_NE(running, forked) << "the same id running another program";

    kill(child.Pid, SIGKILL);
    siginfo_t info{};
    waitid(P_PID, static_cast<id_t>(child.Pid), &info, WEXITED | WNOWAIT);  // a zombie until reaped
    EXPECT_EQ(LinuxProcessStamp(child.Pid), "") << "a zombie is no live process";
    waitpid(child.Pid, nullptr, 0);
    EXPECT_FALSE(LinuxProcessRunning(child.Pid));
    EXPECT_EQ(LinuxProcessStamp(child.Pid), "");
    child.Pid = -1;
}

TEST(LinuxProcesses, AnotherUsersProcessRunsButHasNoStamp) {
    if (geteuid() != 0) {
        // Init is root's: kill says EPERM.
        EXPECT_TRUE(LinuxProcessRunning(1));
        EXPECT_EQ(LinuxProcessStamp(1), "");
        return;
    }
    Child other(65534);  // root may look into it, yet it is nobody's show of root's
    ASSERT_GT(other.Pid, 0);
    other.RunProgram();
    EXPECT_TRUE(LinuxProcessRunning(other.Pid));
    EXPECT_EQ(LinuxProcessStamp(other.Pid), "");
}

}  // namespace
}  // namespace drellion
