// The files a run writes into the data folder (the text files, the track) and takes away
// again when the run ends, whatever way it ends.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace drellion {

// Writes files and removes them when it goes out of scope.
class ExtractedFiles {
public:
    ExtractedFiles() = default;
    ~ExtractedFiles() { RemoveAll(); }
    ExtractedFiles(const ExtractedFiles&) = delete;
    ExtractedFiles& operator=(const ExtractedFiles&) = delete;

    // Writes `bytes` to `path`, replacing any old file, and takes charge of it; false when it
    // cannot be written (nothing of it is left then).
    bool Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);
    // Removes every file written so far; missing files are no error.
    void RemoveAll();
    // Leaves the files where they are: the guard forgets them.
    void Keep() { written_.clear(); }

private:
    std::vector<std::filesystem::path> written_;
};

}  // namespace drellion
