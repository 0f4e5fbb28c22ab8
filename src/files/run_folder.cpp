// Making a run's private folder and removing the folders of runs that are gone.
#include "files/run_folder.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include "files/file_io.h"
#include "files/messages.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace drellion {
namespace {

// What every run folder's name starts with.
constexpr std::string_view RunFolderPrefix = "run-";

// Makes `folder` as a new folder only this user can enter and checks that it is one: on
// Linux a real folder (not a link planted at the name) owned by this user with mode 0700.
// Throws SaverError naming it otherwise.
void MakePrivateFolder(const std::filesystem::path& folder) {
#ifdef _WIN32
    // %APPDATA% is the user's own: a folder made in it inherits a user-only access list.
    std::error_code error;
    if (!std::filesystem::create_directory(folder, error) || error) {
        throw SaverError(MessageId::RunFolderNotMade,
                         {folder.string(), error ? error.message() : std::make_error_code(std::errc::file_exists).message()});
    }
    if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, error))) {
        throw SaverError(MessageId::RunFolderNotPrivate, {folder.string()});
    }
#else
    if (::mkdir(folder.c_str(), 0700) != 0) {
        throw SaverError(MessageId::RunFolderNotMade, {folder.string(), std::generic_category().message(errno)});
    }
    // The checks go through one descriptor of the folder itself, so nothing swapped in at the
    // name between the checks passes them.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat made {};
    bool isPrivate = fd >= 0 && ::fstat(fd, &made) == 0 && S_ISDIR(made.st_mode) && made.st_uid == ::geteuid();
    if (isPrivate && (made.st_mode & 07777) != 0700) {
        // A umask that took bits away from 0700: put them back.
        isPrivate = ::fchmod(fd, 0700) == 0 && ::fstat(fd, &made) == 0 && (made.st_mode & 07777) == 0700;
    }
    if (fd >= 0) ::close(fd);
    if (!isPrivate) throw SaverError(MessageId::RunFolderNotPrivate, {folder.string()});
#endif
}

}  // namespace

std::string RunFolderName(std::int64_t pid) {
    return std::string(RunFolderPrefix) + std::to_string(pid);
}

std::optional<std::int64_t> RunFolderOwner(std::string_view name) {
    if (name.substr(0, RunFolderPrefix.size()) != RunFolderPrefix) return std::nullopt;
    const std::string_view digits = name.substr(RunFolderPrefix.size());
    if (digits.empty() || digits.size() > 18 || digits.front() == '0' ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    return std::stoll(std::string(digits));
}

std::filesystem::path MakeRunFolder(const std::filesystem::path& dataDir, std::int64_t pid) {
    const std::filesystem::path folder = dataDir / RunFolderName(pid);
    std::error_code error;
    std::filesystem::remove_all(folder, error);  // a leftover of a gone process with this id
    if (error) throw SaverError(MessageId::RunFolderNotMade, {folder.string(), error.message()});
    MakePrivateFolder(folder);
    return folder;
}

void RemoveLeftoverRuns(const std::filesystem::path& dataDir, std::int64_t ownPid,
                        const std::function<bool(std::int64_t)>& running) {
    std::vector<std::filesystem::path> gone;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dataDir, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string name = entry->path().filename().string();
        std::optional<std::int64_t> owner = RunFolderOwner(name);
        if (!owner) owner = TemporaryFileOwner(name);
        if (owner && *owner != ownPid && !running(*owner)) gone.push_back(entry->path());
    }
    for (const std::filesystem::path& path : gone) {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);  // a link is removed, not followed
    }
}

}  // namespace drellion
