// stdio underneath: fopen / _wfopen, checked to be a regular file, read in chunks.
#include "music/file_reading.h"

#include <system_error>

namespace drellion {

// Refuses anything but a regular file, so a folder fails here and not at its first read.
std::FILE* OpenForReading(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return nullptr;
#ifdef _WIN32
    return _wfopen(path.c_str(), L"rb");
#else
    return std::fopen(path.c_str(), "rb");
#endif
}

// Reads until the end; any read error gives nothing.
std::optional<std::vector<char>> ReadWholeFile(const std::filesystem::path& path) {
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) return std::nullopt;
    std::vector<char> bytes;
    char chunk[65536];
    std::size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

}  // namespace drellion
