// The per-user data folder: made on first use.
#pragma once

#include <filesystem>

#include "files/saver_paths.h"

namespace drellion {

// Creates `folder` when missing and returns the paths of the files in it; a settings file
// an older install left in `legacyFolder` (when not empty) is copied in while the folder
// has none of its own. Throws SaverError naming the folder when it cannot be made.
SaverPaths OpenDataFolder(const std::filesystem::path& folder, const std::filesystem::path& legacyFolder = {});

// Copies the settings file of `legacyFolder` into `dataDir`, only when `dataDir` has none
// yet. True when a file was copied.
bool AdoptLegacySettings(const std::filesystem::path& legacyFolder, const std::filesystem::path& dataDir);

}  // namespace drellion
