// Whole-file reads and atomic replacement.
#include "files/file_io.h"

#include <fstream>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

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

namespace {

#ifdef _WIN32
// Writes `bytes` into a new file at `temporary`; false when it cannot be written whole.
bool WriteTemporary(const std::filesystem::path& temporary, std::string_view bytes, const std::filesystem::path&,
                    FileLife) {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out.is_open()) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// Nothing more to flush: Windows' rename replaces the file as written.
void SyncFolder(const std::filesystem::path&) {}
#else
// Writes `bytes` into a new file at `temporary` with the permissions `path` has (a 0600 file
// stays 0600), a kept file on the disk before it returns; a link planted at `temporary` is
// not followed. False when it cannot be written whole.
bool WriteTemporary(const std::filesystem::path& temporary, std::string_view bytes, const std::filesystem::path& path,
                    FileLife life) {
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return false;
    bool written = !replacing || ::fchmod(fd, old.st_mode & 07777) == 0;
    for (std::size_t done = 0; written && done < bytes.size();) {
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
        written = count > 0;
        if (written) done += static_cast<std::size_t>(count);
    }
    written = written && (life == FileLife::Scratch || ::fsync(fd) == 0);
    return ::close(fd) == 0 && written;
}

// Puts the folder's new entry on the disk too, so the replaced file survives a power cut.
void SyncFolder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}
#endif

}  // namespace

bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FileLife life) {
    std::filesystem::path temporary = path;
    temporary += ".new";
    std::error_code ignored;
    if (!WriteTemporary(temporary, bytes, path, life)) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    if (life == FileLife::Kept) SyncFolder(path.parent_path());
    return true;
}

bool ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, FileLife life) {
    return ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), life);
}

}  // namespace drellion
