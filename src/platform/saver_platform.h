// The contract a window system implements for the saver's modes besides the show: where
// data lives, the settings dialog, the preview, the password change, and error messages.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "music/music_player.h"
#include "platform/show_platform.h"
#include "shell/saver_paths.h"

namespace drellion {

// One platform's entry points for the modes of the command line.
class SaverPlatform {
public:
    virtual ~SaverPlatform() = default;

    // The per-user data folder, created when missing. Throws std::runtime_error naming it
    // when it cannot be made.
    virtual std::filesystem::path DataDir() = 0;
    // Runs the settings dialog until it closes; returns the exit code.
    virtual int RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) = 0;
    // Shows the preview picture in `hostWindow` until the host destroys it; the exit code.
    virtual int RunPreview(std::int64_t hostWindow) = 0;
    // Offers the password change of the system, if it has one; the exit code.
    virtual int ChangePassword(std::int64_t hostWindow) = 0;
    // The window-system side of a full-screen show. Throws ShowStartError.
    virtual std::unique_ptr<ShowPlatform> OpenShow() = 0;
    // The audio output of the show.
    virtual std::unique_ptr<MusicPlayer> OpenMusic() = 0;
    // Tells the user about a failure that ends start-up (a one-line message).
    virtual void ReportError(const std::string& message) = 0;
};

}  // namespace drellion
