// A run's own folder inside the data folder ("run-<process id>"): a show or a settings dialog
// extracts its files there, under names no other process uses, and removes it at its end. A
// start removes what runs whose process is gone (a kill, a power cut) left behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace drellion {

// The name of the folder of the run in process `pid`.
std::string RunFolderName(std::int64_t pid);

// The process id a run folder's name holds, or nothing for any other name.
std::optional<std::int64_t> RunFolderOwner(std::string_view name);

// Makes `dataDir`/run-<pid> for this run and returns it: a real folder (no link) of this user,
// on Linux with mode 0700. A folder already at that name is a leftover of a gone process that
// had the same id (no live process has it) and is removed first. Throws SaverError naming the
// folder when it cannot be made or is not private.
std::filesystem::path MakeRunFolder(const std::filesystem::path& dataDir, std::int64_t pid);

// Removes from `dataDir` the run folders, and the temporary files of cut-short saves, of every
// process that `running` says is gone; `ownPid`'s and those of running processes stay. A link
// at such a name is removed as a link. Failures are ignored (the next start tries again).
void RemoveLeftoverRuns(const std::filesystem::path& dataDir, std::int64_t ownPid,
                        const std::function<bool(std::int64_t)>& running);

}  // namespace drellion
