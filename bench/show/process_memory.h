// Another process's memory as the kernel reports it (/proc/PID/status, smaps and pagemap),
// summed into the kinds of memory a GL program on llvmpipe is made of.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace drellion {

// A field of /proc/PID/status as a number (kB for the Vm fields; Threads is a count); -1 when
// it cannot be read.
long StatusField(int pid, const std::string& field);

// The resident part of [start, end) of the process's memory, in kB (from its pagemap).
long ResidentKb(int pid, std::uintptr_t start, std::uintptr_t end);

// Resident memory by kind, in kB.
struct MemoryKinds {
    long Heap = 0;            // [heap]: the main thread's malloc arena, grown by brk
    long ThreadArenas = 0;    // other threads' malloc arenas (64 MB-aligned heaps)
    long Stacks = 0;          // [stack] and the threads' stacks
    long SharedMemory = 0;    // SysV segments and memfds: the XShm back buffer
    long LargeAnonymous = 0;  // other anonymous mappings of 1 MB or more: llvmpipe's textures and
                              // depth buffer and big malloc blocks, each mapped on its own
    long SmallAnonymous = 0;  // other anonymous mappings under 1 MB
    long FileClean = 0;       // file-backed pages as in the file: code, read-only data, the
                              // binary's embedded resources
    long FileDirty = 0;       // file-backed pages written to: the libraries' relocations and data
    std::map<std::string, long> Files;  // RSS of each mapped file (the program's own by segment)
    std::vector<std::pair<long, long>> Large;  // the large anonymous mappings: {size, RSS}, kB
    long Total() const {
        return Heap + ThreadArenas + Stacks + SharedMemory + LargeAnonymous + SmallAnonymous + FileClean + FileDirty;
    }
};

// Reads and sorts the process's mappings; all zero when it is gone. glibc puts a thread's arena
// at a 64 MB boundary with the unused rest of those 64 MB inaccessible, and a thread's stack
// right above an inaccessible guard page; the kernel may merge either with an anonymous
// neighbour, so their resident pages are counted from pagemap, page by page.
MemoryKinds ReadMemoryKinds(int pid, const std::string& program);

// Prints the kinds side by side, one column per snapshot (MB), then the files that hold the
// most in the last column, and each column's large anonymous mappings.
void PrintMemoryKinds(const std::vector<std::pair<std::string, MemoryKinds>>& columns);

}  // namespace drellion
