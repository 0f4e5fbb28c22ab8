// The runtime folder and the locked edit of a record in it.
#include "platform/linux/linux_shared_record.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>

namespace drellion {
namespace {

// Records are a few kilobytes; anything larger is not ours.
constexpr off_t MaxRecordBytes = 1 << 20;

// Whether `path` is a folder of this user's that nobody else may enter (no link).
bool IsPrivateFolder(const std::filesystem::path& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
           (info.st_mode & 077) == 0;
}

// The user's runtime folder.
std::filesystem::path RuntimeFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && runtime[0] == '/' && IsPrivateFolder(runtime)) return runtime;
    const std::filesystem::path own = "/tmp/drellion-" + std::to_string(geteuid());
    if (mkdir(own.c_str(), 0700) != 0 && errno != EEXIST) return {};
    return IsPrivateFolder(own) ? own : std::filesystem::path();
}

// The record's file name for the server `server` (a word of XServerKey or WaylandServerKey).
std::string RecordFileName(const std::string& kind, const std::string& server) {
    std::string name = server;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-') c = '_';
    }
    return "drellion-" + kind + "-" + name;
}

bool ReadAll(int fd, std::string& text) {
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
        if (text.size() > static_cast<std::size_t>(MaxRecordBytes)) return false;
    }
}

bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = write(fd, text.data() + done, text.size() - done);
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace

std::filesystem::path SharedRecordPath(const std::string& kind, const std::string& server) {
    const std::filesystem::path folder = RuntimeFolder();
    return folder.empty() ? folder : folder / RecordFileName(kind, server);
}

std::string OwnHostName() {
    char name[256] = {};
    return gethostname(name, sizeof name - 1) == 0 ? name : "";
}

bool LockForProcessLife(const std::filesystem::path& path) {
    if (path.empty()) return true;  // nowhere to agree on: this show plays
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return true;
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;  // the descriptor stays open: the lock lives on
    close(fd);
    return false;
}

bool EditLockedFile(const std::filesystem::path& path, const std::function<std::string(const std::string&)>& edit) {
    if (path.empty()) return false;
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    struct stat info {};
    bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid();
    while (ok && flock(fd, LOCK_EX) != 0) {
        if (errno != EINTR) ok = false;
    }
    std::string text;
    ok = ok && ReadAll(fd, text);
    if (ok) {
        const std::string updated = edit(text);
        // The file stays (empty when the record is gone): a process waiting for the lock holds
        // it open, and would write into a removed file.
        if (updated != text) {
            ok = ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0 && WriteAll(fd, updated);
        }
    }
    close(fd);  // and the lock with it
    return ok;
}

}  // namespace drellion
