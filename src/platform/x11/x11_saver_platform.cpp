// The Linux entry points of the saver's modes.
#include "platform/x11/x11_saver_platform.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/x11/x11_settings_dialog.h"

namespace drellion {

std::filesystem::path LinuxDataDir(const char* xdgConfigHome, const char* home) {
    // A relative XDG_CONFIG_HOME is invalid and ignored.
    if (xdgConfigHome && xdgConfigHome[0] == '/') return std::filesystem::path(xdgConfigHome) / "drellion";
    if (home && home[0] == '/') return std::filesystem::path(home) / ".config" / "drellion";
    throw std::runtime_error("cannot find a data folder: neither XDG_CONFIG_HOME nor HOME is set");
}

std::filesystem::path X11SaverPlatform::DataDir() {
    const std::filesystem::path folder = LinuxDataDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        throw std::runtime_error("cannot create the data folder " + folder.string() +
                                 (error ? ": " + error.message() : ""));
    }
    return folder;
}

int X11SaverPlatform::RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) {
    return RunGtkSettingsDialog(paths, texts);
}

int X11SaverPlatform::RunPreview(std::int64_t hostWindow) {
    return RunX11Preview(hostWindow);
}

int X11SaverPlatform::ChangePassword(std::int64_t) {
    return 0;  // Linux has no screen-saver password of its own to change
}

std::unique_ptr<ShowPlatform> X11SaverPlatform::OpenShow() {
    return std::make_unique<X11ShowPlatform>(target_);
}

std::unique_ptr<MusicPlayer> X11SaverPlatform::OpenMusic() {
    return CreateMusicPlayer();
}

void X11SaverPlatform::ReportError(const std::string& message) {
    std::fprintf(stderr, "drellion: %s\n", message.c_str());
}

}  // namespace drellion
