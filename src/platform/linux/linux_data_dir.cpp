// The data folder of Linux desks from the environment's values.
#include "platform/linux/linux_data_dir.h"

#include "files/messages.h"

namespace drellion {

std::filesystem::path LinuxDataDir(const char* xdgConfigHome, const char* home) {
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return std::filesystem::path(xdgConfigHome) / "drellion";
    if (home && home[0] == '/') return std::filesystem::path(home) / ".config" / "drellion";
    throw SaverError(MessageId::NoHomeFolder);
}

}  // namespace drellion
