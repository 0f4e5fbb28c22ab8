// Reading /proc/PID/status, smaps and pagemap, and sorting the mappings into kinds.
#include "process_memory.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace drellion {
namespace {

// Splits a process's resident memory into kinds and prints them as a table, one column for each
// snapshot. ReadMemoryKinds lists the mappings from smaps, walks them once to locate thread arenas
// and stacks, then walks them again to assign each mapping's resident kilobytes. Pagemap is
// consulted where one mapping can hold several kinds, since smaps gives only a figure for the
// whole mapping. The two sources are read at different moments while the process may be running,
// so page counts are capped by the smaps figure. Amounts stay in kB until printing.
constexpr std::uintptr_t Page = 4096;
// An arena is aligned to this size as well as reserving it, so its start can be derived from its
// end.
constexpr std::uintptr_t ArenaSize = 64u << 20;  // glibc's HEAP_MAX_SIZE on 64-bit
constexpr std::uintptr_t MaxStack = 8u << 20;    // the default thread stack
constexpr std::uintptr_t LargeMapping = 1u << 20;

// One mapping of /proc/PID/smaps.
struct Mapping {
    std::uintptr_t Start = 0, End = 0;
    std::string Permissions;  // "rw-p", "---p"…
    std::string Path;         // empty for anonymous memory
    long RssKb = 0;
    long PrivateDirtyKb = 0;
    bool Anonymous() const { return Path.empty(); }
    // Looks at the read, write and execute letters only, so private and shared mappings both
    // match.
    bool Inaccessible() const { return Permissions.rfind("---", 0) == 0; }
};

// Each header line starts a new mapping, and the field lines after it fill in the last one added.
// If the file can't be opened the result is empty.
std::vector<Mapping> ReadSmaps(int pid) {
    std::vector<Mapping> mappings;
    std::ifstream file("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    while (std::getline(file, line)) {
        const std::size_t dash = line.find('-');
        const std::size_t space = line.find(' ');
        // A header such as "7f00-7f10 r-xp 00000000 08:01 42 /lib/x" has its dash before the first
        // space and its first colon, in the device, after it. A field line such as "Rss: 4 kB" has
        // its colon before the space.
        const bool header = dash != std::string::npos && space != std::string::npos && dash < space &&
                            line.find(':') > space;
        if (header) {
            Mapping mapping;
            mapping.Start = std::stoull(line.substr(0, dash), nullptr, 16);
            mapping.End = std::stoull(line.substr(dash + 1, space - dash - 1), nullptr, 16);
            std::istringstream fields(line.substr(space + 1));
            std::string offset, device, inode;
            fields >> mapping.Permissions >> offset >> device >> inode;
            // Reads the rest of the line, so a path with spaces stays whole. With no path the read
            // fails and Path stays empty, which is what Anonymous() tests.
            std::getline(fields >> std::ws, mapping.Path);
            mappings.push_back(mapping);
            continue;
        }
        // Without a header yet there is no back() to fill in.
        if (mappings.empty()) continue;
        long kb = 0;
        if (std::sscanf(line.c_str(), "Rss: %ld kB", &kb) == 1) mappings.back().RssKb = kb;
        if (std::sscanf(line.c_str(), "Private_Dirty: %ld kB", &kb) == 1) mappings.back().PrivateDirtyKb = kb;
    }
    return mappings;
}

// Resident pages of [start, end) of the process, from its pagemap (bit 63: present).
class PageMap {
public:
    explicit PageMap(int pid) : fd_(open(("/proc/" + std::to_string(pid) + "/pagemap").c_str(), O_RDONLY)) {}
    ~PageMap() {
        if (fd_ >= 0) close(fd_);
    }
    // The destructor closes the descriptor, so a copy would close it a second time.
    PageMap(const PageMap&) = delete;
    PageMap& operator=(const PageMap&) = delete;

    // Pagemap holds one 64-bit entry per virtual page, so the entry for `start` lies at start /
    // Page * 8. Both bounds are expected on page boundaries. A failed open or read counts as
    // nothing resident, and a short read counts just the entries received.
    long ResidentKb(std::uintptr_t start, std::uintptr_t end) const {
        if (fd_ < 0 || end <= start) return 0;
        std::vector<std::uint64_t> entries((end - start) / Page);
        const ssize_t got = pread(fd_, entries.data(), entries.size() * sizeof(std::uint64_t),
                                  static_cast<off_t>(start / Page * sizeof(std::uint64_t)));
        if (got <= 0) return 0;
        long pages = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(got) / sizeof(std::uint64_t); ++i) {
            if (entries[i] >> 63) ++pages;
        }
        return pages * static_cast<long>(Page / 1024);
    }

private:
    int fd_;
};

bool IsSharedMemory(const std::string& path) {
    return path.rfind("/SYSV", 0) == 0 || path.rfind("/memfd:", 0) == 0 || path.rfind("/dev/shm/", 0) == 0;
}

bool IsPseudoFile(const std::string& path) { return !path.empty() && path.front() == '['; }

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

double Mb(long kb) { return static_cast<double>(kb) / 1024.0; }

}  // namespace

long ResidentKb(int pid, std::uintptr_t start, std::uintptr_t end) {
    return PageMap(pid).ResidentKb(start, end);
}

// The colon keeps a field from matching a longer name that begins the same way. The value must
// start with a number: std::stol skips the blanks before it and stops at the unit, but throws on
// text. Returns -1 when the process or the field isn't found.
long StatusField(int pid, const std::string& field) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(file, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::stol(line.substr(field.size() + 1));
    }
    return -1;
}

MemoryKinds ReadMemoryKinds(int pid, const std::string& program) {
    const std::vector<Mapping> mappings = ReadSmaps(pid);
    const PageMap pages(pid);
    MemoryKinds kinds;
    // The parts of anonymous mappings that are arenas or stacks, found from their inaccessible
    // neighbours: an arena's unused rest ends on a 64 MB boundary, a stack's guard is one page.
    std::vector<std::pair<std::uintptr_t, std::uintptr_t>> arenas, stacks;
    for (std::size_t i = 0; i < mappings.size(); ++i) {
        const Mapping& m = mappings[i];
        if (!m.Anonymous() || !m.Inaccessible()) continue;
        // For an inaccessible rest from 0x7f0000021000 to 0x7f0004000000, the arena starts 64 MB
        // below the end, at 0x7f0000000000, and its used part ends at 0x7f0000021000.
        if (m.End % ArenaSize == 0 && m.End - m.Start < ArenaSize) arenas.push_back({m.End - ArenaSize, m.Start});
        if (m.End - m.Start == Page && i + 1 < mappings.size() && mappings[i + 1].Start == m.End &&
            mappings[i + 1].Anonymous()) {
            // The cap matters when other anonymous memory directly follows the stack and shares
            // its mapping: what lies beyond 8 MB isn't counted as stack.
            stacks.push_back({m.End, std::min(m.End + MaxStack, mappings[i + 1].End)});
        }
    }
    for (const Mapping& m : mappings) {
        // The named heap and stack must be tested before IsPseudoFile, which would match their
        // brackets too.
        if (m.Path == "[heap]") {
            kinds.Heap += m.RssKb;
        } else if (m.Path == "[stack]") {
            kinds.Stacks += m.RssKb;
        } else if (IsSharedMemory(m.Path)) {
            kinds.SharedMemory += m.RssKb;
        } else if (m.Anonymous() || IsPseudoFile(m.Path)) {
            // What no kind has claimed yet. Each take() lowers it and can't go below zero, so
            // overlapping ranges or pages that appeared since smaps was read never count beyond
            // the mapping's RSS.
            long rest = m.RssKb;
            const auto take = [&](const std::vector<std::pair<std::uintptr_t, std::uintptr_t>>& parts, long& into) {
                for (const auto& [start, end] : parts) {
                    const std::uintptr_t from = std::max(start, m.Start), to = std::min(end, m.End);
                    if (from >= to) continue;
                    const long kb = std::min(rest, pages.ResidentKb(from, to));
                    into += kb;
                    rest -= kb;
                }
            };
            take(arenas, kinds.ThreadArenas);
            take(stacks, kinds.Stacks);
            // The whole mapping's size decides, not what is left: a 2048 kB mapping with 300 kB
            // left adds 300 to LargeAnonymous and the pair {2048, 300} to Large.
            if (m.End - m.Start >= LargeMapping && rest > 0) {
                kinds.LargeAnonymous += rest;
                kinds.Large.push_back({static_cast<long>((m.End - m.Start) / 1024), rest});
            } else {
                kinds.SmallAnonymous += rest;
            }
        } else {
            kinds.FileDirty += m.PrivateDirtyKb;
            kinds.FileClean += m.RssKb - m.PrivateDirtyKb;
            const std::string name =
                m.Path == program ? BaseName(m.Path) + " (" + m.Permissions.substr(0, 3) + ")" : BaseName(m.Path);
            kinds.Files[name] += m.RssKb;
        }
    }
    return kinds;
}

// Needs at least one column, because the last one chooses which files are listed.
void PrintMemoryKinds(const std::vector<std::pair<std::string, MemoryKinds>>& columns) {
    std::printf("  %-44s", "resident, MB");
    for (const auto& [name, kinds] : columns) std::printf(" %12s", name.c_str());
    std::printf("\n");
    const auto row = [&](const char* label, long MemoryKinds::*field) {
        std::printf("  %-44s", label);
        for (const auto& [name, kinds] : columns) std::printf(" %12.1f", Mb(kinds.*field));
        std::printf("\n");
    };
    row("heap (main arena, brk)", &MemoryKinds::Heap);
    row("other threads' malloc arenas", &MemoryKinds::ThreadArenas);
    row("stacks", &MemoryKinds::Stacks);
    row("shared memory (XShm back buffer)", &MemoryKinds::SharedMemory);
    row("anonymous mappings >= 1 MB (textures, depth)", &MemoryKinds::LargeAnonymous);
    row("anonymous mappings < 1 MB", &MemoryKinds::SmallAnonymous);
    row("file-backed, clean (code, resources)", &MemoryKinds::FileClean);
    row("file-backed, written (relocations, data)", &MemoryKinds::FileDirty);
    std::printf("  %-44s", "total");
    for (const auto& [name, kinds] : columns) std::printf(" %12.1f", Mb(kinds.Total()));
    std::printf("\n");

    // The files that hold the most in the last column.
    const MemoryKinds& last = columns.back().second;
    std::vector<std::pair<long, std::string>> files;
    for (const auto& [file, kb] : last.Files) files.push_back({kb, file});
    // Sorting through reverse iterators puts the largest first.
    std::sort(files.rbegin(), files.rend());
    std::printf("  files, MB:\n");
    // Starts as each column's total over its files; every row printed below subtracts its share,
    // so the remainder also covers files absent from the last column.
    std::vector<long> others(columns.size());  // each column's files not listed
    for (std::size_t c = 0; c < columns.size(); ++c) {
        for (const auto& [file, kb] : columns[c].second.Files) others[c] += kb;
    }
    for (std::size_t i = 0; i < files.size() && i < 14; ++i) {
        std::printf("    %-42s", files[i].second.c_str());
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const auto found = columns[c].second.Files.find(files[i].second);
            const long kb = found == columns[c].second.Files.end() ? 0 : found->second;
            others[c] -= kb;
            std::printf(" %12.1f", Mb(kb));
        }
        std::printf("\n");
    }
    std::printf("    %-42s", "the other files");
    for (const long kb : others) std::printf(" %12.1f", Mb(kb));
    std::printf("\n");

    // The large anonymous mappings, by size, with their resident part.
    for (const auto& [name, kinds] : columns) {
        if (kinds.Large.empty()) continue;
        // Mappings of equal size share one entry: three of 4096 kB with 4096, 1024 and 512 kB
        // resident print as "3 x 4.00 MB (5.5 resident)". The map is walked backwards to print the
        // largest size first.
        std::map<long, std::pair<int, long>> bySize;  // size → {count, RSS}
        for (const auto& [size, rss] : kinds.Large) {
            bySize[size].first += 1;
            bySize[size].second += rss;
        }
        std::printf("  large anonymous mappings, %s:", name.c_str());
        for (auto it = bySize.rbegin(); it != bySize.rend(); ++it) {
            std::printf(" %d x %.2f MB (%.1f resident);", it->second.first, Mb(it->first), Mb(it->second.second));
        }
        std::printf("\n");
    }
}

}  // namespace drellion
