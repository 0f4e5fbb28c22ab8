// Finding the group's pictures in the program file and asking pagemap which are resident.
#include "show_group.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <vector>

#include "images/texture_group.h"
#include "process_memory.h"
#include "resources/find_resource.h"

namespace drellion {
namespace {

// A mapping of the program file: its addresses and the file offset it starts at.
struct FileMapping {
    // End is exclusive, so End - Start is the mapped length and the byte at file offset o lies at
    // Start + (o - Offset).
    std::uintptr_t Start, End, Offset;
};

// One file usually has several mappings, one per segment, hence a list; it is empty when the maps
// file cannot be opened.
std::vector<FileMapping> ProgramMappings(int pid, const std::string& program) {
    std::vector<FileMapping> mappings;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(maps, line)) {
        std::istringstream fields(line);
        std::string range, permissions, offset, device, inode, path;
        fields >> range >> permissions >> offset >> device >> inode;
        // The path is the rest of the line after its padding, since it may contain spaces.
        std::getline(fields >> std::ws, path);
        if (path != program) continue;
        const std::size_t dash = range.find('-');
        mappings.push_back({std::stoull(range.substr(0, dash), nullptr, 16),
                            std::stoull(range.substr(dash + 1), nullptr, 16), std::stoull(offset, nullptr, 16)});
    }
    return mappings;
}

// The resident share (0 to 1) of the bytes at `offset` in the program file.
double ResidentShare(int pid, const std::vector<FileMapping>& mappings, std::size_t offset, std::size_t size) {
    constexpr std::uintptr_t Page = 4096;
    for (const FileMapping& mapping : mappings) {
        // The picture must lie wholly inside one mapping for its addresses to follow from a single
        // offset.
        if (offset < mapping.Offset || offset + size > mapping.Offset + (mapping.End - mapping.Start)) continue;
        // Rounded outwards to whole pages: with Start 0x5000, Offset 0x2000, offset 0x2345 and
        // size 0x1000, the range is 0x5000 to 0x7000; 4 kB resident of those 8 gives 0.5.
        const std::uintptr_t start = (mapping.Start + (offset - mapping.Offset)) / Page * Page;
        const std::uintptr_t end = (mapping.Start + (offset - mapping.Offset) + size + Page - 1) / Page * Page;
        return static_cast<double>(ResidentKb(pid, start, end)) * 1024.0 / static_cast<double>(end - start);
    }
    return 0;
}

}  // namespace

int LoadedGroup(int pid, const std::string& program) {
    std::ifstream file(program, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    // The searcher needs the same element type on both sides, and the pictures are uint8_t.
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const std::vector<FileMapping> mappings = ProgramMappings(pid, program);
    int best = 0;
    double bestShare = 0.5;  // a group counts when every one of its pictures is mostly resident
    for (int group = 1; group <= 3; ++group) {
        double least = 1;
        const PictureRange range = TextureGroupRange(group);
        for (int n = range.First; n <= range.Last; ++n) {
            const std::span<const std::uint8_t> picture = FindResource(TextureResourceName("Texx_", n), "JPEG");
            const auto found = std::search(bytes.begin(), bytes.end(),
                                           std::boyer_moore_horspool_searcher(picture.begin(), picture.end()));
            // One picture missing from the file ends the whole search, not just this group's turn.
            if (found == bytes.end()) return 0;
            // The least resident picture decides: shares of 1, 0.9 and 0.2 leave the group at 0.2,
            // so it fails.
            least = std::min(least, ResidentShare(pid, mappings, static_cast<std::size_t>(found - bytes.begin()),
                                                  picture.size()));
        }
        // Strictly greater, so exactly 0.5 does not count and a tie keeps the lower group.
        if (least > bestShare) {
            best = group;
            bestShare = least;
        }
    }
    return best;
}

}  // namespace drellion
