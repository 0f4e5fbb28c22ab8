// Opening and reading the track file for the decoders, with wide names on Windows and without
// exceptions: a missing file, a folder or a read error is just "nothing".
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

namespace drellion {

// Opens `path` for binary reading; nullptr when it is missing, a folder or not readable.
std::FILE* OpenForReading(const std::filesystem::path& path);

// The whole of a regular file, or nothing when it cannot be read to its end.
std::optional<std::vector<char>> ReadWholeFile(const std::filesystem::path& path);

}  // namespace drellion
