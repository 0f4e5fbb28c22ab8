// Opening and reading files (wide names on Windows, no exceptions: a missing file, a folder
// or a read error is just "nothing") and replacing one in a single step.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace drellion {

// Opens `path` for binary reading; nullptr when it is missing, not a regular file or not
// readable.
std::FILE* OpenForReading(const std::filesystem::path& path);

// The whole of a regular file, or nothing when it cannot be read to its end or holds more
// than `maxBytes`.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                         std::size_t maxBytes = std::string().max_size());

// How long a replaced file has to last.
enum class FileLife {
    Kept,     // the user's own (settings): flushed to the disk before the rename counts
    Scratch,  // extracted for one run and removed at its end: no flush, no wait at start-up
};

// Replaces `path` with `bytes` through a temporary file beside it ("<name>.new") and a
// rename, so a reader never sees half a file. On Linux the new file keeps the old one's
// permissions, a kept file and its folder are flushed to the disk, and a link planted at the
// temporary name is not followed. False when it could not be written; the old file is then
// untouched and no temporary file is left.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FileLife life = FileLife::Kept);
// The same for binary content.
bool ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 FileLife life = FileLife::Kept);

}  // namespace drellion
