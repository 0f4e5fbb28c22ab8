// Whole-file reads and atomic replacement.
#include "files/file_io.h"

#include <fstream>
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
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    std::FILE* file = OpenForReading(path);
    if (file == nullptr) return std::nullopt;
    std::string bytes;
    char chunk[65536];
    std::size_t got = 0;
    bool tooLarge = false;
    while (!tooLarge && (got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        tooLarge = got > maxBytes - bytes.size();  // stops before the memory grows past the limit
        if (!tooLarge) bytes.append(chunk, got);
    }
    const bool failed = tooLarge || std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return bytes;
}

bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    std::filesystem::path temporary = path;
    temporary += ".new";
    std::error_code ignored;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) return false;
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    return true;
}

bool ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    return ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace drellion
