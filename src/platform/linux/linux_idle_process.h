// The one idle process of a display ("drellion --idle N"): its lock and record, which tell
// the settings dialog whether one runs and who it is, and starting and stopping it from there.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "shell/shell_choice.h"

namespace drellion {

// What the idle process writes into its locked record: who it is and how long it waits.
struct IdleRecord {
    std::int64_t Pid = 0;
    std::string Stamp;  // LinuxProcessStamp of the process when it wrote the record
    std::uint32_t TimeoutMs = 0;  // the idle time it waits for
};

// The record's text, "PID STAMP TIMEOUT_MS\n", and back (nothing for any other text).
std::string IdleRecordText(const IdleRecord& record);
std::optional<IdleRecord> ParseIdleRecord(const std::string& text);

// Where the idle process of `shell`'s display in this environment (DISPLAY or WAYLAND_DISPLAY)
// keeps its lock and record. Empty when there is no private folder for it.
std::filesystem::path IdleRecordPath(LinuxShell shell);

// The shell "drellion --idle N" would choose in this environment.
LinuxShell IdleShellOfSession();

// Takes the lock of `path` for this process's life and writes this process's record, waiting
// `timeoutMs`, into it. False while another process holds the lock. With no path (no private
// folder), true: nothing to agree on.
bool ClaimIdleRecord(const std::filesystem::path& path, std::uint32_t timeoutMs);

// The idle process holding the lock of `path`, checked to be alive, this user's and the very
// process that wrote the record (its start time and program unchanged). Nothing when the lock
// is free or the record does not name such a process.
std::optional<IdleRecord> FindIdleProcess(const std::filesystem::path& path);

// Whether some process holds the lock of `path` (a record may not be written yet).
bool IdleRecordLocked(const std::filesystem::path& path);

// Sends the stop signal to the idle process `record` (found by FindIdleProcess, and checked
// again through a pidfd so that its id cannot have passed to another process) and waits up to
// `waitMs` for its end. True once it has ended (or was gone already).
bool StopIdleProcess(const IdleRecord& record, int waitMs);

// Starts "`program` --idle MINUTES" in a session of its own, with no input or output but this
// process's error output. The child's id, or -1 with errno.
pid_t SpawnIdleProcess(const std::filesystem::path& program, int minutes);

}  // namespace drellion
