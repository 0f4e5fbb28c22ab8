// The files a run writes (the text files, the track) and takes away again when the run ends,
// whatever way it ends: inside the run's own folder, which goes with them, or (the password
// change) in the data folder itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <vector>

#include "files/run_folder.h"

namespace drellion {

// Writes files and removes them when it goes out of scope. Write and RemoveAll may be called
// from different threads (the quick end removes the files while the show writes its track).
class ExtractedFiles {
public:
    ExtractedFiles() = default;
    ~ExtractedFiles() { RemoveAll(); }
    ExtractedFiles(const ExtractedFiles&) = delete;
    ExtractedFiles& operator=(const ExtractedFiles&) = delete;

    // Takes charge of the run's own folder `folder` (already made): files written from now on
    // are made new in it, and it is removed after them.
    // The folder's lock is held until the folder is removed.
    void UseRunFolder(RunFolder folder) {
        runFolder_ = std::move(folder.Path);
        runLock_ = std::move(folder.Lock);
    }
    // Writes `bytes` to `path` and takes charge of it; false when it cannot be written
    // (nothing of it is left then). In a run folder the file is made new and nothing may stand
    // at `path`; else any old file is replaced.
    bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // Removes every file written so far, then the run's folder when it holds nothing else;
    // missing files are no error.
    void RemoveAll();
    // Leaves the files where they are: the guard forgets them.
    void Keep() {
        const std::lock_guard<std::mutex> lock(mutex_);
        written_.clear();
        runFolder_.clear();
    }

private:
    std::mutex mutex_;  // held through each Write and RemoveAll
    std::filesystem::path runFolder_;
    RunFolderLock runLock_;
    std::vector<std::filesystem::path> written_;
};

}  // namespace drellion
