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
    std::filesystem::path LegacyDataDir() override;
    const Clock& TheClock() override { return clock_; }
    int RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) override;
    std::unique_ptr<PreviewPlatform> OpenPreview(std::int64_t hostWindow, const RgbPicture& picture) override;
    int ChangePassword(std::int64_t hostWindow) override;
    std::unique_ptr<ShowPlatform> OpenShow(MonitorMode monitors) override;
    std::unique_ptr<MusicPlayer> OpenMusic() override;
    void ReportError(const std::string& message) override;
    void ReportQuietly(const std::string& message) override;
    std::unique_ptr<DisplayGamma> OpenDisplayGamma(const std::string& display) override;
    std::string ReadUntilShowEnds() override;
    bool ClaimDeskMusic() override;
    std::int64_t ProcessId() override;
    RunMachine ThisMachine() override;
    bool ProcessRunning(std::int64_t pid) override;
    std::string ProcessStamp(std::int64_t pid) override;

private:
    SystemClock clock_;
};

// The preview's child window in `hostWindow` showing `picture`; null when the host is no
// window. Throws ShowStartError when the picture cannot be made into a bitmap.
std::unique_ptr<PreviewPlatform> OpenWin32Preview(std::int64_t hostWindow, const RgbPicture& picture);

}  // namespace drellion
