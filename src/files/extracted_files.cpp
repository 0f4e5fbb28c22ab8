// Writing and removing the run's files.
#include "files/extracted_files.h"

#include <system_error>

#include "files/file_io.h"

namespace drellion {

bool ExtractedFiles::Write(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const std::lock_guard<std::mutex> lock(mutex_);
    const bool written = runFolder_.empty() ? ReplaceFile(path, bytes, FileLife::Scratch) : WriteNewFile(path, bytes);
    if (!written) return false;
    written_.push_back(path);
    return true;
}

void ExtractedFiles::RemoveAll() {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::error_code ignored;
    for (const std::filesystem::path& path : written_) std::filesystem::remove(path, ignored);
    written_.clear();
    // Only an empty folder goes: whatever else is in it is nobody's to delete here.
    if (!runFolder_.empty()) std::filesystem::remove(runFolder_, ignored);
    runFolder_.clear();
    runLock_ = RunFolderLock();
}

}  // namespace drellion
