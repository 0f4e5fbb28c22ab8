// The per-user data folder: made on first use.
#pragma once

#include <filesystem>

#include "files/saver_paths.h"

namespace drellion {

// Creates `folder` when missing and returns the paths of the files in it. Throws
// SaverError naming the folder when it cannot be made.
SaverPaths OpenDataFolder(const std::filesystem::path& folder);

}  // namespace drellion
