// The idle process's lock and record, and starting and stopping it from the settings dialog.
#include "platform/linux/linux_idle_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <limits>
#include <sstream>

#include "display/server_key.h"
#include "platform/linux/linux_processes.h"
#include "platform/linux/linux_shared_record.h"

extern char** environ;

namespace drellion {
namespace {

// A record is one short line.
constexpr std::size_t MaxRecordBytes = 256;

// Opens the record at `path` for reading: the user's own regular file, no link followed; -1
// otherwise.
int OpenOwnRecord(const std::filesystem::path& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        return -1;
    }
    return fd;
}

// Whether another process holds the lock on the open file `fd`.
bool HeldByAnother(int fd) {
    if (flock(fd, LOCK_SH | LOCK_NB) == 0) {
        flock(fd, LOCK_UN);
        return false;
    }
    return errno == EWOULDBLOCK;
}

// The start of the file's text.
std::string ReadRecordText(int fd) {
    char buffer[MaxRecordBytes];
    const ssize_t got = pread(fd, buffer, sizeof buffer, 0);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
}

// Writes `text` as the whole content of the open file `fd`.
bool ReplaceContent(int fd, const std::string& text) {
    if (ftruncate(fd, 0) != 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

// Milliseconds on the steady clock.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::string IdleRecordText(const IdleRecord& record) {
    return std::to_string(record.Pid) + " " + record.Stamp + " " + std::to_string(record.TimeoutMs) + "\n";
}

std::optional<IdleRecord> ParseIdleRecord(const std::string& text) {
    std::istringstream fields(text);
    IdleRecord record;
    std::uint64_t timeout = 0;
    std::string rest;
    if (!(fields >> record.Pid >> record.Stamp >> timeout) || (fields >> rest)) return std::nullopt;
    if (record.Pid <= 0 || timeout == 0 || timeout > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    if (text.empty() || text.back() != '\n') return std::nullopt;  // cut short while written
    record.TimeoutMs = static_cast<std::uint32_t>(timeout);
    return record;
}

LinuxShell IdleShellOfSession() {
    return ChooseShell({}, std::getenv("WAYLAND_DISPLAY")).Shell;
}

std::filesystem::path IdleRecordPath(LinuxShell shell) {
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string server = shell == LinuxShell::Wayland
                                   ? WaylandServerKey(wayland ? wayland : "", runtime ? runtime : "")
                                   : XServerKey(x ? x : "", OwnHostName());
    return SharedRecordPath("idle", server);
}

bool ClaimIdleRecord(const std::filesystem::path& path, std::uint32_t timeoutMs) {
    if (path.empty()) return true;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return true;  // nowhere to agree on: this one waits
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != geteuid()) {
        close(fd);
        return true;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        close(fd);
        return false;
    }
    // The descriptor stays open for the process's life, and the lock with it; the record is
    // only a help for finding this process, so failing to write it changes nothing else.
    const IdleRecord record{getpid(), LinuxProcessStamp(getpid()), timeoutMs};
    ReplaceContent(fd, record.Stamp.empty() ? std::string() : IdleRecordText(record));
    return true;
}

bool IdleRecordLocked(const std::filesystem::path& path) {
    const int fd = OpenOwnRecord(path);
    if (fd < 0) return false;
    const bool held = HeldByAnother(fd);
    close(fd);
    return held;
}

std::optional<IdleRecord> FindIdleProcess(const std::filesystem::path& path) {
    const int fd = OpenOwnRecord(path);
    if (fd < 0) return std::nullopt;
    std::optional<IdleRecord> record;
    // A record under a free lock is one a process left behind when it ended.
    if (HeldByAnother(fd)) record = ParseIdleRecord(ReadRecordText(fd));
    close(fd);
    if (record && LinuxProcessStamp(record->Pid) != record->Stamp) record.reset();
    return record;
}

bool StopIdleProcess(const IdleRecord& record, int waitMs) {
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, static_cast<pid_t>(record.Pid), 0));
    if (pidfd < 0) return errno == ESRCH;
    // The descriptor was opened before this look: a process that still has the recorded start
    // time and program now is the one the descriptor holds.
    bool ended = false;
    if (LinuxProcessStamp(record.Pid) != record.Stamp) {
        ended = true;  // gone meanwhile (or a zombie): nothing of it to stop
    } else if (syscall(SYS_pidfd_send_signal, pidfd, SIGTERM, nullptr, 0) != 0) {
        ended = errno == ESRCH;
    } else {
        const std::int64_t deadline = NowMs() + waitMs;
        for (;;) {
            pollfd entry{pidfd, POLLIN, 0};
            const std::int64_t left = deadline - NowMs();
            if (left <= 0) break;
            const int ready = poll(&entry, 1, static_cast<int>(left));
            if (ready > 0) {
                ended = true;
                break;
            }
            if (ready < 0 && errno != EINTR) break;
        }
    }
    close(pidfd);
    return ended;
}

pid_t SpawnIdleProcess(const std::filesystem::path& program, int minutes) {
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own, so that closing the terminal the dialog came from does not end it;
    // the signal actions and mask start from the defaults.
    sigset_t signals;
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attributes, &signals);
    for (int signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT}) sigaddset(&signals, signal);
    posix_spawnattr_setsigdefault(&attributes, &signals);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
    std::string name = program.string();
    std::string option = "--idle";
    std::string count = std::to_string(minutes);
    char* arguments[] = {name.data(), option.data(), count.data(), nullptr};
    pid_t child = -1;
    const int failed = posix_spawn(&child, name.c_str(), &actions, &attributes, arguments, environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (failed != 0) {
        errno = failed;
        return -1;
    }
    return child;
}

}  // namespace drellion
