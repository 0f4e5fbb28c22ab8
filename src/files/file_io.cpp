// Whole-file reads, atomic replacement and files made new.
#include "files/file_io.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef _WIN32
#include <io.h>
#include <process.h>

#include <chrono>
#include <thread>
#else
#include <unistd.h>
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

// How many links a chain may have before it counts as a loop (Linux's own limit).
constexpr int MaxLinkHops = 40;
// How many names a temporary file tries before giving up.
constexpr unsigned MaxTemporaryNames = 100;
// What a temporary file's name puts between the file's name and the process id.
constexpr std::string_view TemporaryMark = ".new-";
#ifdef _WIN32
// How often, and how far apart, Windows tries a rename over a file that is open elsewhere.
constexpr int RenameTries = 50;
constexpr std::chrono::milliseconds RenamePause{10};
#endif

// This process's id, as other processes see it.
std::int64_t OwnProcessId() {
#ifdef _WIN32
    return _getpid();
#else
    return ::getpid();
#endif
}

// Opens a new file at `path` for writing, failing when anything stands there (on Linux a link
// too); a descriptor, or -1 with errno set.
int CreateExclusive(const std::filesystem::path& path, bool ownerOnly) {
#ifdef _WIN32
    (void)ownerOnly;  // the folder's permissions apply
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, ownerOnly ? 0600 : 0666);
#endif
}

// Writes all of `bytes` to `fd`; false on any error.
bool WriteAll(int fd, std::string_view bytes) {
    for (std::size_t done = 0; done < bytes.size();) {
#ifdef _WIN32
        const std::size_t chunk = std::min<std::size_t>(bytes.size() - done, 1u << 30);
        const int count = _write(fd, bytes.data() + done, static_cast<unsigned>(chunk));
#else
        const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (count < 0 && errno == EINTR) continue;
#endif
        if (count <= 0) return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Puts what was written to `fd` on the disk.
bool Flush(int fd) {
#ifdef _WIN32
    return _commit(fd) == 0;
#else
    return ::fsync(fd) == 0;
#endif
}

// Closes `fd`; false when the close reports an error (a write that failed late).
bool Close(int fd) {
#ifdef _WIN32
    return _close(fd) == 0;
#else
    return ::close(fd) == 0;
#endif
}

// Gives the new file behind `fd` the permissions of the regular file at `target`, when there
// is one (a 0600 file stays 0600); Windows' files take their folder's.
bool KeepPermissions(int fd, const std::filesystem::path& target) {
#ifdef _WIN32
    (void)fd;
    (void)target;
    return true;
#else
    struct stat old {};
    // A new file, or a link a scratch file replaces: the process's umask applies.
    if (::lstat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return true;
    return ::fchmod(fd, old.st_mode & 07777) == 0;
#endif
}

// Puts the folder's new entry on the disk too, so the replaced file survives a power cut
// (Windows' rename needs nothing more).
void SyncFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
    (void)folder;
#else
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#endif
}

// The file a write to `path` lands on: `path` itself, or where its chain of symbolic links
// ends (which need not exist yet); nothing for a loop of links or a link that cannot be read.
std::optional<std::filesystem::path> WriteTarget(std::filesystem::path path) {
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        std::error_code error;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(path, error))) return path;
        const std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error) return std::nullopt;
        // A relative link is read from the link's own folder, as the system does.
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

// Writes `bytes` into a new temporary file beside `target`, under a name nobody else uses,
// with `target`'s permissions, a kept file on the disk before it returns. The temporary
// file's path, or nothing when it cannot be written whole (nothing of it is left then).
std::optional<std::filesystem::path> WriteTemporary(const std::filesystem::path& target, std::string_view bytes,
                                                    FileLife life) {
    const std::int64_t pid = OwnProcessId();
    for (unsigned attempt = 0; attempt < MaxTemporaryNames; ++attempt) {
        const std::filesystem::path temporary = TemporaryPath(target, pid, attempt);
        // Made new, never opened where something stands: a name taken by another save of this
        // process, by a leftover or by a planted link is skipped.
        const int fd = CreateExclusive(temporary, false);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return std::nullopt;
        }
        bool written = KeepPermissions(fd, target) && WriteAll(fd, bytes) && (life == FileLife::Scratch || Flush(fd));
        written = Close(fd) && written;
        if (written) return temporary;
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);  // made by this call: nobody else's
        return std::nullopt;
    }
    return std::nullopt;
}

// Renames `from` over `to`. Windows refuses to replace a file while another handle has it
// open (a reader, or a save of the same file that is just finishing), so there it tries
// again for a little while before giving up.
bool RenameOver(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::error_code error;
#ifdef _WIN32
    for (int attempt = 0; attempt < RenameTries; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(RenamePause);
        std::filesystem::rename(from, to, error);
        if (!error) return true;
    }
    return false;
#else
    std::filesystem::rename(from, to, error);
    return !error;
#endif
}

// True when `text` is one or more decimal digits.
bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::filesystem::path TemporaryPath(const std::filesystem::path& target, std::int64_t pid, unsigned attempt) {
    std::filesystem::path temporary = target;
    temporary += std::string(TemporaryMark) + std::to_string(pid) + "-" + std::to_string(attempt);
    return temporary;
}

bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FileLife life) {
    // The user's own file is written through a link; a scratch file replaces whatever stands
    // at its name, so a link planted there never leads a write elsewhere.
    const std::optional<std::filesystem::path> target = life == FileLife::Kept ? WriteTarget(path) : path;
    if (!target) return false;
    const std::optional<std::filesystem::path> temporary = WriteTemporary(*target, bytes, life);
    if (!temporary) return false;
    if (!RenameOver(*temporary, *target)) {
        std::error_code ignored;
        std::filesystem::remove(*temporary, ignored);
        return false;
    }
    if (life == FileLife::Kept) SyncFolder(target->parent_path());
    return true;
}

bool ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, FileLife life) {
    return ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), life);
}

std::optional<std::int64_t> TemporaryFileOwner(std::string_view fileName) {
    const std::size_t mark = fileName.rfind(TemporaryMark);
    if (mark == std::string_view::npos || mark == 0) return std::nullopt;  // a name must come first
    const std::string_view rest = fileName.substr(mark + TemporaryMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view pid = rest.substr(0, dash);
    if (!AllDigits(pid) || !AllDigits(rest.substr(dash + 1)) || pid.size() > 18) return std::nullopt;
    const std::int64_t value = std::stoll(std::string(pid));
    if (value <= 0) return std::nullopt;
    return value;
}

bool WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const int fd = CreateExclusive(path, true);
    if (fd < 0) return false;
    bool written = WriteAll(fd, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    written = Close(fd) && written;
    if (!written) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);  // made by this call: nobody else's
    }
    return written;
}

}  // namespace drellion
