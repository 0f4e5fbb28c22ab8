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

// Replaces `path` with `bytes` through a temporary file beside it and a rename, so a reader
// never sees half a file. The temporary file has a name no other process or call uses: it
// holds the process id, and is made new (never opened where something already stands), the
// next name tried while one is taken (a save running at the same time, a leftover, a link);
// it is removed again when anything fails. A kept `path` that is a symbolic link is written
// through: the file the link leads to is replaced in its own folder and the link stays a link
// (a scratch file replaces the link itself). On Linux the new file keeps the old regular
// file's permissions, and a kept file and its folder are flushed to the disk; on Windows the
// rename is tried again for up to half a second while another handle has the file open.
// False when it could not be written; the old file is then untouched and no temporary file
// is left.
bool ReplaceFile(const std::filesystem::path& path, std::string_view bytes, FileLife life = FileLife::Kept);
// The same for binary content.
bool ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                 FileLife life = FileLife::Kept);

// The name of the temporary file beside `target` that ReplaceFile in process `pid` tries
// at its `attempt`th try (from 0): "<name>.new-<pid>-<attempt>".
std::filesystem::path TemporaryPath(const std::filesystem::path& target, std::int64_t pid, unsigned attempt);

// The id of the process whose ReplaceFile made a temporary file of this name, or nothing for
// any other name; lets a start find what a save cut short by a killed process left.
std::optional<std::int64_t> TemporaryFileOwner(std::string_view fileName);

// Makes `path` as a new file holding `bytes` (scratch: not flushed): fails when anything at
// all stands at `path`, a link included, and on Linux the file is readable by its owner only.
// False when it cannot be made or written whole; nothing of it is left then.
bool WriteNewFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

}  // namespace drellion
