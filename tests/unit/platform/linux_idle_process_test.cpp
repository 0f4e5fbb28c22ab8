// The idle process's record: its text, the process that claims the display found by the
// dialog and stopped by it, and a record that names any other process never acted on.
#include "platform/linux/linux_idle_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "platform/linux/linux_processes.h"
#include "support/temp_folder.h"

namespace drellion {
namespace {

// A child process that claims the record at `path` (when given) and then waits to be ended.
struct Claimer {
    pid_t Pid = -1;
    bool Claimed = false;

    explicit Claimer(const std::filesystem::path& path, std::uint32_t timeoutMs = 180000) {
        int ready[2];
        if (pipe(ready) != 0) return;
        Pid = fork();
        if (Pid == 0) {
            close(ready[0]);
            signal(SIGTERM, SIG_DFL);
            const char answer = path.empty() ? 'n' : (ClaimIdleRecord(path, timeoutMs) ? 'y' : 'n');
            if (write(ready[1], &answer, 1) != 1) _exit(3);
            for (;;) pause();
        }
        close(ready[1]);
        char answer = 0;
        Claimed = read(ready[0], &answer, 1) == 1 && answer == 'y';
        close(ready[0]);
    }
    ~Claimer() {
        if (Pid > 0) {
            kill(Pid, SIGKILL);
            waitpid(Pid, nullptr, 0);
        }
    }
    // How the child ended, waiting for it; -1 while it could not be waited for.
    int EndSignal() {
        int status = 0;
        if (waitpid(Pid, &status, 0) != Pid) return -1;
        Pid = -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
};

// Replaces the record's text without touching its lock.
void WriteRecord(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

TEST(IdleRecord, TextRoundTripsAndAnyOtherTextIsNoRecord) {
    const IdleRecord record{4321, "987-2049-13", 300000};
    const auto parsed = ParseIdleRecord(IdleRecordText(record));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Pid, 4321);
    EXPECT_EQ(parsed->Stamp, "987-2049-13");
    EXPECT_EQ(parsed->TimeoutMs, 300000u);
    for (const char* text : {"", "4321 987-2049-13\n", "4321 987-2049-13 300000", "0 987-2049-13 300000\n",
                             "-5 987-2049-13 300000\n", "4321 987-2049-13 0\n", "4321 987-2049-13 300000 9\n",
                             "4321 987-2049-13 99999999999\n", "pid stamp 300000\n"}) {
        EXPECT_FALSE(ParseIdleRecord(text)) << text;
    }
}

TEST(IdleProcess, TheClaimingProcessIsFoundWithItsMinutesThenStoppedAndTheDisplayFree) {
    test::TempFolder folder;
    const auto path = folder.Path() / "drellion-idle-x11-7";
    Claimer idle(path, 420000);
    ASSERT_TRUE(idle.Claimed);
    EXPECT_FALSE(ClaimIdleRecord(path, 60000)) << "one idle process per display";
    EXPECT_TRUE(IdleRecordLocked(path));
    const auto found = FindIdleProcess(path);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->Pid, idle.Pid);
    EXPECT_EQ(found->TimeoutMs, 420000u);

    EXPECT_TRUE(StopIdleProcess(*found, 5000));
    EXPECT_EQ(idle.EndSignal(), SIGTERM);
    EXPECT_FALSE(IdleRecordLocked(path));
    EXPECT_FALSE(FindIdleProcess(path)) << "the record of a process that ended names nobody";
    EXPECT_TRUE(StopIdleProcess(*found, 100)) << "gone already";
}

TEST(IdleProcess, ARecordThatNamesAnotherProcessIsNeverActedOn) {
    test::TempFolder folder;
    const auto path = folder.Path() / "drellion-idle-x11-8";
    Claimer bystander({});  // a live process of this user's that is no idle process
    ASSERT_GT(bystander.Pid, 0);
    const std::string bystanderStamp = LinuxProcessStamp(bystander.Pid);
    ASSERT_FALSE(bystanderStamp.empty());

    // Under a held lock: the id of a process that is not the one that wrote the record (the id
    // passed on, or the program changed), or no record at all yet.
    Claimer idle(path);
    ASSERT_TRUE(idle.Claimed);
    const std::string stale = "1-" + bystanderStamp.substr(bystanderStamp.find('-') + 1);
    for (const std::string& text : {std::to_string(bystander.Pid) + " " + stale + " 300000\n", std::string()}) {
        WriteRecord(path, text);
        EXPECT_FALSE(FindIdleProcess(path)) << text;
        EXPECT_TRUE(IdleRecordLocked(path)) << text;
    }
    EXPECT_TRUE(StopIdleProcess({bystander.Pid, stale, 300000}, 100)) << "that process is no longer there";

    // Under a free lock: a record the last idle process left names nobody, even a live process.
    ASSERT_EQ(kill(idle.Pid, SIGKILL), 0);
    EXPECT_EQ(idle.EndSignal(), SIGKILL);
    WriteRecord(path, std::to_string(bystander.Pid) + " " + bystanderStamp + " 300000\n");
    EXPECT_FALSE(FindIdleProcess(path));

    siginfo_t info{};
    EXPECT_EQ(waitid(P_PID, static_cast<id_t>(bystander.Pid), &info, WEXITED | WNOHANG), 0);
    EXPECT_EQ(info.si_pid, 0) << "the bystander was never signalled";
}

TEST(IdleProcess, ALinkOrAnotherUsersFileIsNoRecord) {
    test::TempFolder folder;
    const auto target = folder.Path() / "elsewhere";
    const auto link = folder.Path() / "drellion-idle-x11-9";
    Claimer idle(target);
    ASSERT_TRUE(idle.Claimed);
    ASSERT_TRUE(FindIdleProcess(target));
    std::filesystem::create_symlink(target, link);
    EXPECT_FALSE(FindIdleProcess(link));
    EXPECT_FALSE(IdleRecordLocked(link));
    // Another user's file (only root can hand one over).
    if (geteuid() == 0) {
        ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
        EXPECT_FALSE(FindIdleProcess(target));
    }
}

}  // namespace
}  // namespace drellion
