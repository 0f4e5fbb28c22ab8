// The saver's modes on Linux: data under the XDG config folder, the X11 show, the GTK
// dialog, the Xlib preview, errors on stderr.
#pragma once

#include <cstdint>

#include "platform/saver_platform.h"
#include "platform/x11/x11_show_platform.h"

namespace drellion {

// SaverPlatform for X11 desktops and screen lockers.
class X11SaverPlatform final : public SaverPlatform {
public:
    explicit X11SaverPlatform(X11ShowTarget target) : target_(target) {}

    std::filesystem::path DataDir() override;
    int RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) override;
    int RunPreview(std::int64_t hostWindow) override;
    int ChangePassword(std::int64_t hostWindow) override;
    std::unique_ptr<ShowPlatform> OpenShow() override;
    std::unique_ptr<MusicPlayer> OpenMusic() override;
    void ReportError(const std::string& message) override;

private:
    X11ShowTarget target_;
};

// $XDG_CONFIG_HOME/drellion, or ~/.config/drellion, for the given environment values.
std::filesystem::path LinuxDataDir(const char* xdgConfigHome, const char* home);

// Shows the preview picture in window `hostWindow` until that window is destroyed.
int RunX11Preview(std::int64_t hostWindow);

}  // namespace drellion
