// Where the saver keeps its files on Linux desks.
#pragma once

#include <filesystem>

namespace drellion {

// $XDG_CONFIG_HOME/drellion (an absolute XDG_CONFIG_HOME only), or ~/.config/drellion, for the
// given environment values. Throws SaverError (NoHomeFolder) when neither is usable.
std::filesystem::path LinuxDataDir(const char* xdgConfigHome, const char* home);

}  // namespace drellion
