// FindResource on Windows: the resources that windres compiled from drellion.rc into the
// module, found with FindResourceA, names and types without regard to case. The bytes are the
// Linux build's: a BITMAP without its file header (as Windows keeps it), an ICON as the .ico
// file (put together again from its icon group).
#include "resources/find_resource.h"

#include <windows.h>
#undef FindResource  // the core's FindResource(name, type), not the Win32 macro

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// The module this code is linked into (the linker's symbol for its image base).
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace drellion {
namespace {

// The text in capitals, as resource compilers store string names and types.
std::string Upper(std::string_view text) {
    std::string upper(text);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return upper;
}

// The Win32 resource type for a type of the resource script: BITMAP and ICON are the
// predefined ones (an ICON line makes an icon group), every other type is its own name.
LPCSTR ResourceType(const std::string& upperType) {
    if (upperType == "BITMAP") return MAKEINTRESOURCEA(2);   // RT_BITMAP
    if (upperType == "ICON") return MAKEINTRESOURCEA(14);    // RT_GROUP_ICON
    return upperType.c_str();
}

// The module this code is linked into.
HMODULE ThisModule() {
    return reinterpret_cast<HMODULE>(&__ImageBase);
}

// The bytes of one resource of the module, empty when it is missing.
std::span<const std::uint8_t> ModuleResource(LPCSTR name, LPCSTR type) {
    HRSRC found = FindResourceA(ThisModule(), name, type);
    if (found == nullptr) return {};
    HGLOBAL loaded = LoadResource(ThisModule(), found);
    const DWORD size = SizeofResource(ThisModule(), found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return {};
    // Resources live as long as the module: the span stays valid for the whole run.
    return {static_cast<const std::uint8_t*>(bytes), size};
}

// Little-endian field of `size` bytes at `offset`.
std::uint32_t ReadLe(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t size) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < size; ++i) value |= static_cast<std::uint32_t>(bytes[offset + i]) << (8 * i);
    return value;
}

// Appends a little-endian field of `size` bytes.
void WriteLe(std::vector<std::uint8_t>& out, std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The .ico file of an icon group: its directory (GRPICONDIR, 14-byte entries naming RT_ICON
// resources) made into the file's (16-byte entries with offsets), followed by the images.
std::vector<std::uint8_t> IconFile(std::span<const std::uint8_t> group) {
    constexpr std::size_t HeaderSize = 6, GroupEntrySize = 14, FileEntrySize = 16;
    if (group.size() < HeaderSize) return {};
    const std::size_t count = ReadLe(group, 4, 2);
    if (group.size() < HeaderSize + count * GroupEntrySize) return {};
    std::vector<std::uint8_t> file(group.begin(), group.begin() + HeaderSize);
    std::vector<std::uint8_t> images;
    std::size_t offset = HeaderSize + count * FileEntrySize;
    for (std::size_t i = 0; i < count; ++i) {
        const auto entry = group.subspan(HeaderSize + i * GroupEntrySize, GroupEntrySize);
        const auto image = ModuleResource(MAKEINTRESOURCEA(ReadLe(entry, 12, 2)), MAKEINTRESOURCEA(3));  // RT_ICON
        if (image.empty()) return {};
        file.insert(file.end(), entry.begin(), entry.begin() + 8);  // size, colours, planes, bits
        WriteLe(file, static_cast<std::uint32_t>(image.size()), 4);
        WriteLe(file, static_cast<std::uint32_t>(offset), 4);
        images.insert(images.end(), image.begin(), image.end());
        offset += image.size();
    }
    file.insert(file.end(), images.begin(), images.end());
    return file;
}

// The .ico file of the icon group `upperName`, made once and kept for the whole run.
std::span<const std::uint8_t> CachedIconFile(const std::string& upperName, std::span<const std::uint8_t> group) {
    static std::mutex mutex;
    static std::map<std::string, std::vector<std::uint8_t>> files;
    const std::lock_guard lock(mutex);
    auto found = files.find(upperName);
    if (found == files.end()) found = files.emplace(upperName, IconFile(group)).first;
    return found->second;
}

}  // namespace

std::span<const std::uint8_t> TryFindResource(std::string_view name, std::string_view type) {
    const std::string upperName = Upper(name);
    const std::string upperType = Upper(type);
    // An empty text or one starting with '#' would be read as a number by FindResourceA.
    if (upperName.empty() || upperType.empty() || upperName[0] == '#' || upperType[0] == '#') return {};
    const std::span<const std::uint8_t> bytes = ModuleResource(upperName.c_str(), ResourceType(upperType));
    if (bytes.empty()) return {};
    if (upperType == "ICON") return CachedIconFile(upperName, bytes);
    return bytes;
}

std::span<const std::uint8_t> FindResource(std::string_view name, std::string_view type) {
    std::span<const std::uint8_t> bytes = TryFindResource(name, type);
    if (bytes.empty()) throw MissingResourceError(name, type);
    return bytes;
}

}  // namespace drellion
