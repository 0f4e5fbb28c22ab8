// The saver's modes on Windows: data under %APPDATA%\Drellion, the WGL show, the Win32
// dialog, the preview in the host's window, the system's password change, error boxes.
#pragma once

#include <filesystem>

#include "platform/platform.h"

namespace drellion {

// SaverPlatform for Windows.
class Win32SaverPlatform final : public SaverPlatform {
public:
    std::filesystem::path DataDir() override;
    int RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) override;
    int RunPreview(std::int64_t hostWindow) override;
    int ChangePassword(std::int64_t hostWindow) override;
    std::unique_ptr<ShowPlatform> OpenShow() override;
    std::unique_ptr<MusicPlayer> OpenMusic() override;
    void ReportError(const std::string& message) override;
};

// Copies the settings file an older install left in `legacyFolder` into `dataDir`, once:
// only when `dataDir` has none yet. True when a file was copied.
bool AdoptLegacySettings(const std::filesystem::path& legacyFolder, const std::filesystem::path& dataDir);

// The preview picture in `hostWindow` until the host destroys it; the exit code (0).
int RunWin32Preview(std::int64_t hostWindow);

}  // namespace drellion
