// A run's own folder inside the data folder ("run-<process id>-<boot id>-<host name>"): a show
// or a settings dialog extracts its files there, under names no other process uses, and
// removes it at its end. A start removes what runs whose process is gone (a kill, a power
// cut) left behind: on this machine and boot as soon as the run is gone, elsewhere (another
// host sharing the home folder, an earlier boot) once the folder is a day old.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace drellion {

// The machine and boot a run belongs to, in the form run folders' names carry it.
struct RunMachine {
    std::string BootId;    // letters and digits, never empty ("0" when the boot is unknown)
    std::string HostName;  // letters, digits, '.', '_' and '-', never empty ("unknown")

    friend bool operator==(const RunMachine&, const RunMachine&) = default;
};

// `bootId` and `hostName` as a folder name may hold them: the boot id keeps its letters and
// digits (lower case), the host name has every other character than letters, digits, '.',
// '_' and '-' replaced by '_'; both are cut to 64 characters.
RunMachine MakeRunMachine(std::string_view bootId, std::string_view hostName);

// Who made a run folder: the process id, and the machine unless the name is of the older
// form "run-<pid>", which carries none.
struct RunFolderOwnerInfo {
    std::int64_t Pid = 0;
    std::optional<RunMachine> Machine;
};

// How old the folder of a run on another machine or boot must be before a start takes it
// for a leftover: nobody here can ask whether its process still runs.
inline constexpr std::chrono::hours ForeignRunFolderAge{24};

// The name of the folder of the run in process `pid` on `machine`.
std::string RunFolderName(std::int64_t pid, const RunMachine& machine);

// The owner a run folder's name holds, or nothing for any other name.
std::optional<RunFolderOwnerInfo> RunFolderOwner(std::string_view name);

// Marks a run folder as in use for as long as it lives (on Linux a lock on the folder, which
// a run in another pid namespace's check sees too; nothing on Windows).
class RunFolderLock {
public:
    RunFolderLock() = default;
    explicit RunFolderLock(int fd) : fd_(fd) {}
    ~RunFolderLock();
    RunFolderLock(RunFolderLock&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    RunFolderLock& operator=(RunFolderLock&& other) noexcept;
    RunFolderLock(const RunFolderLock&) = delete;
    RunFolderLock& operator=(const RunFolderLock&) = delete;

private:
    int fd_ = -1;
};

// A run's folder and the lock that tells other starts it is in use.
struct RunFolder {
    std::filesystem::path Path;
    RunFolderLock Lock;
};

// Makes `dataDir`/RunFolderName(pid, machine) for this run, locked while the result lives,
// and returns it: a real folder (no link) of this user, on Linux with mode 0700. A folder
// already at that name is a leftover of a gone process that had the same id on this boot and
// is removed first, unless a live run holds it (the same id in another pid namespace): the
// folder is then made at that name with "-2" (up to "-9") added. Throws SaverError naming the folder when it
// cannot be made or is not private.
RunFolder MakeRunFolder(const std::filesystem::path& dataDir, std::int64_t pid, const RunMachine& machine);

// Removes from `dataDir` the run folders, and the temporary files of cut-short saves, of runs
// that are gone: of this machine and boot those whose lock is free and whose process `running`
// says is gone (or, the process id being another pid namespace's, whose lock is free and that
// are older than ForeignRunFolderAge); of other machines and boots, and of the older names
// without one, those older than ForeignRunFolderAge whose lock is free. `ownPid`'s folder stays.
// A link at such a name is removed as a link. Failures are ignored (the next start tries again).
void RemoveLeftoverRuns(const std::filesystem::path& dataDir, std::int64_t ownPid, const RunMachine& machine,
                        const std::function<bool(std::int64_t)>& running);

}  // namespace drellion
