// Making a run's private folder and removing the folders of runs that are gone.
#include "files/run_folder.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "files/file_io.h"
#include "files/messages.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/file.h>
#include <unistd.h>
#endif

namespace drellion {
namespace {

// What every run folder's name starts with.
constexpr std::string_view RunFolderPrefix = "run-";

// The longest boot id or host name a folder name carries.
constexpr std::size_t MaxMachineWord = 64;

// Whether `text` is one or more decimal digits without a leading zero, short enough for int64.
bool IsProcessNumber(std::string_view text) {
    return !text.empty() && text.size() <= 18 && text.front() != '0' &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether `c` may stand in a folder name's host name.
bool IsHostCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
           c == '-';
}

// Whether `c` may stand in a folder name's boot id.
bool IsBootCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Makes `folder` as a new folder only this user can enter and checks that it is one: on
// Linux a real folder (not a link planted at the name) owned by this user with mode 0700,
// locked for as long as the returned lock lives. Throws SaverError naming it otherwise.
RunFolderLock MakePrivateFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
    // %APPDATA% is the user's own: a folder made in it inherits a user-only access list.
    std::error_code error;
    if (!std::filesystem::create_directory(folder, error) || error) {
        throw SaverError(MessageId::RunFolderNotMade,
                         {folder.string(), error ? error.message() : std::make_error_code(std::errc::file_exists).message()});
    }
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) {
        throw SaverError(MessageId::RunFolderNotPrivate, {folder.string()});
    }
    return {};
#else
    if (::mkdir(folder.c_str(), 0700) != 0) {
        throw SaverError(MessageId::RunFolderNotMade, {folder.string(), std::generic_category().message(errno)});
    }
    // The checks go through one descriptor of the folder itself, so nothing swapped in at the
    // name between the checks passes them.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat made {};
    bool isPrivate = fd >= 0 && ::fstat(fd, &made) == 0 && S_ISDIR(made.st_mode) && made.st_uid == ::geteuid();
    if (isPrivate && (made.st_mode & 07777) != 0700) {
        // A umask that took bits away from 0700: put them back.
        isPrivate = ::fchmod(fd, 0700) == 0 && ::fstat(fd, &made) == 0 && (made.st_mode & 07777) == 0700;
    }
    // The lock lives with the run: a start in another pid namespace cannot ask for the process,
    // but sees the lock.
    if (isPrivate) isPrivate = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (!isPrivate) {
        if (fd >= 0) ::close(fd);
        throw SaverError(MessageId::RunFolderNotPrivate, {folder.string()});
    }
    return RunFolderLock(fd);
#endif
}

// Whether a live run holds the lock of the folder at `path` (never on Windows, where nothing
// locks it; a link or a file at the name is locked by nobody).
bool HeldByLiveRun(const std::filesystem::path& path) {
#ifdef _WIN32
    (void)path;
    return false;
#else
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(fd);  // and the lock, if it was had
    return held;
#endif
}

// Whether the entry at `path` (not followed when a link) was last changed ForeignRunFolderAge
// ago or earlier; an entry whose time cannot be read is young.
bool OlderThanForeignAge(const std::filesystem::path& path) {
#ifdef _WIN32
    std::error_code error;
    const auto changed = std::filesystem::last_write_time(path, error);
    return !error && std::filesystem::file_time_type::clock::now() - changed >= ForeignRunFolderAge;
#else
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return false;
    const auto changed = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec);
    return std::chrono::system_clock::now() - changed >= ForeignRunFolderAge;
#endif
}

}  // namespace

RunFolderLock::~RunFolderLock() {
#ifndef _WIN32
    if (fd_ >= 0) ::close(fd_);
#endif
}

RunFolderLock& RunFolderLock::operator=(RunFolderLock&& other) noexcept {
    if (this != &other) {
        RunFolderLock old(std::move(*this));
        fd_ = other.fd_;
        other.fd_ = -1;
    }
    return *this;
}

RunMachine MakeRunMachine(std::string_view bootId, std::string_view hostName) {
    RunMachine machine;
    for (const char c : bootId) {
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (IsBootCharacter(lower) && machine.BootId.size() < MaxMachineWord) machine.BootId += lower;
    }
    for (const char c : hostName.substr(0, MaxMachineWord)) machine.HostName += IsHostCharacter(c) ? c : '_';
    if (machine.BootId.empty()) machine.BootId = "0";
    if (machine.HostName.empty()) machine.HostName = "unknown";
    return machine;
}

std::string RunFolderName(std::int64_t pid, const RunMachine& machine) {
    return std::string(RunFolderPrefix) + std::to_string(pid) + "-" + machine.BootId + "-" + machine.HostName;
}

std::optional<RunFolderOwnerInfo> RunFolderOwner(std::string_view name) {
    if (name.substr(0, RunFolderPrefix.size()) != RunFolderPrefix) return std::nullopt;
    const std::string_view rest = name.substr(RunFolderPrefix.size());
    const std::size_t pidEnd = rest.find('-');
    const std::string_view digits = rest.substr(0, pidEnd);
    if (!IsProcessNumber(digits)) return std::nullopt;
    RunFolderOwnerInfo owner;
    owner.Pid = std::stoll(std::string(digits));
    if (pidEnd == std::string_view::npos) return owner;  // the older name: no machine
    const std::string_view machine = rest.substr(pidEnd + 1);
    const std::size_t bootEnd = machine.find('-');
    if (bootEnd == std::string_view::npos) return std::nullopt;
    const std::string_view boot = machine.substr(0, bootEnd);
    const std::string_view host = machine.substr(bootEnd + 1);
    if (boot.empty() || boot.size() > MaxMachineWord || !std::all_of(boot.begin(), boot.end(), IsBootCharacter) ||
        host.empty() || host.size() > MaxMachineWord || !std::all_of(host.begin(), host.end(), IsHostCharacter)) {
        return std::nullopt;
    }
    owner.Machine = RunMachine{std::string(boot), std::string(host)};
    return owner;
}

RunFolder MakeRunFolder(const std::filesystem::path& dataDir, std::int64_t pid, const RunMachine& machine) {
    std::filesystem::path folder = dataDir / RunFolderName(pid, machine);
    // A live run at the name has this id in another pid namespace: this run takes a name of
    // its own beside it (read as another host's, so left alone while locked).
    for (int other = 2; other < 10 && HeldByLiveRun(folder); ++other) {
        folder = dataDir / (RunFolderName(pid, machine) + "-" + std::to_string(other));
    }
    std::error_code error;
    std::filesystem::remove_all(folder, error);  // a leftover of a gone process with this id
    if (error) throw SaverError(MessageId::RunFolderNotMade, {folder.string(), error.message()});
    RunFolderLock lock = MakePrivateFolder(folder);
    return {folder, std::move(lock)};
}

void RemoveLeftoverRuns(const std::filesystem::path& dataDir, std::int64_t ownPid, const RunMachine& machine,
                        const std::function<bool(std::int64_t)>& running) {
    std::vector<std::filesystem::path> gone;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dataDir, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        if (const std::optional<RunFolderOwnerInfo> owner = RunFolderOwner(name)) {
            const bool here = owner->Machine == machine;
            if (here && owner->Pid == ownPid) continue;
            // The process id is asked only of runs of this machine and boot, where it may still be
            // another pid namespace's; the lock tells a live run wherever it runs.
            const bool leftover = here ? !HeldByLiveRun(entry->path()) &&
                                             (!running(owner->Pid) || OlderThanForeignAge(entry->path()))
                                       : OlderThanForeignAge(entry->path()) && !HeldByLiveRun(entry->path());
            if (leftover) gone.push_back(entry->path());
        } else if (const std::optional<std::int64_t> saver = TemporaryFileOwner(name)) {
            if (*saver != ownPid && !running(*saver)) gone.push_back(entry->path());
        }
    }
    for (const std::filesystem::path& path : gone) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);  // a link is removed, not followed
    }
}

}  // namespace drellion
