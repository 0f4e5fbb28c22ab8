// Reading other processes through /proc.
#include "platform/linux/linux_processes.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <sstream>

namespace drellion {
namespace {

// Whether `pid` fits pid_t: a wider id would be cut to another process's.
bool InPidRange(std::int64_t pid) {
    return pid > 0 && pid <= std::numeric_limits<pid_t>::max();
}

// The text of a small file inside the folder `folder`; empty when it cannot be read.
std::string ReadSmallFile(int folder, const char* name) {
    const int fd = openat(folder, name, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return {};
    char buffer[1024];
    std::string text;
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0 || text.size() > 4096) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

// The start time (field 22) of a /proc/PID/stat text; empty when it has none.
std::string StartTime(const std::string& stat) {
    // The program's name in parentheses may hold any character: the fields follow the last ')'.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos) return {};
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int number = 3; number <= 22; ++number) {
        if (!(fields >> field)) return {};
    }
    return field.find_first_not_of("0123456789") == std::string::npos ? field : std::string();
}

}  // namespace

bool LinuxProcessRunning(std::int64_t pid) {
    if (!InPidRange(pid)) return false;
    // EPERM: the process exists but belongs to someone else.
    return kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

std::string LinuxProcessStamp(std::int64_t pid) {
    if (!InPidRange(pid)) return {};
    // Everything is read through one descriptor of the process's folder: once the process is
    // gone, reads through it fail even if its id went to a new process meanwhile.
    const std::string path = "/proc/" + std::to_string(pid);
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return {};
    struct stat owner {};
    struct stat program {};
    std::string stamp;
    if (fstat(folder, &owner) == 0 && owner.st_uid == geteuid() && fstatat(folder, "exe", &program, 0) == 0) {
        const std::string started = StartTime(ReadSmallFile(folder, "stat"));
        if (!started.empty()) {
            stamp = started + "-" + std::to_string(program.st_dev) + "-" + std::to_string(program.st_ino);
        }
    }
    close(folder);
    return stamp;
}

RunMachine LinuxThisMachine() {
    const int proc = open("/proc/sys/kernel/random", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const std::string bootId = proc >= 0 ? ReadSmallFile(proc, "boot_id") : std::string();
    if (proc >= 0) close(proc);
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
    return MakeRunMachine(bootId, host);
}

}  // namespace drellion
