// A small file that every process of the user on one display shares, edited under a lock.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace drellion {

// Where the `kind` record ("gamma", "music") of the display server `server` (its XServerKey or
// WaylandServerKey) lives: the user's runtime folder ($XDG_RUNTIME_DIR, else a private folder
// of the user's under /tmp), one file per server. Empty when no private folder can be had.
std::filesystem::path SharedRecordPath(const std::string& kind, const std::string& server);

// This machine's host name (empty when unknown), for telling its TCP displays from others'.
std::string OwnHostName();

// Runs `edit` on the file's text while holding an exclusive lock on it and writes back what it
// returns. The file must be the user's own regular file (no link is followed). False when it
// cannot be opened, locked, read or written.
bool EditLockedFile(const std::filesystem::path& path, const std::function<std::string(const std::string&)>& edit);

// Takes the file's lock, without waiting, for the rest of this process's life (the system
// frees it when the process ends, however it ends); false while another process holds it.
bool LockForProcessLife(const std::filesystem::path& path);

}  // namespace drellion
