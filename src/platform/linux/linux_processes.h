// Other processes as Linux shows them: whether one runs, and the stamp that tells it from any
// later process with the same id.
#pragma once

#include <cstdint>
#include <string>

#include "files/run_folder.h"

namespace drellion {

// Whether a process with id `pid` exists; one of another user's counts (it cannot be asked),
// an id wider than pid_t never does.
bool LinuxProcessRunning(std::int64_t pid);

// "START-DEV-INO" of the live process `pid` of this user's: its start time in clock ticks after
// boot and the device and inode of its program. Empty for an id out of range, a process that
// is gone or a zombie, another user's, or one that may not be looked into.
std::string LinuxProcessStamp(std::int64_t pid);

// This machine and boot: the kernel's boot id and the host name.
RunMachine LinuxThisMachine();

}  // namespace drellion
