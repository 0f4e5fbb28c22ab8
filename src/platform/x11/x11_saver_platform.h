// The saver's modes on Linux: data under the XDG config folder, the X11 show, the settings
// dialog it is given, the Xlib preview, errors on stderr.
#pragma once

#include <functional>

#include "platform/platform.h"
#include "platform/x11/x11_show.h"

namespace drellion {

// Runs the settings dialog until it closes and returns the exit code; throws SaverError when
// it cannot open. The GTK dialog lives in a program of its own (drellion-settings), so that the
// show's program loads none of GTK's libraries.
using SettingsDialogRunner = std::function<int(const SaverPaths&, const TextValues&, SaverPlatform&)>;

// SaverPlatform for X11 desktops and screen lockers.
class X11SaverPlatform final : public SaverPlatform {
public:
    // `dialog` runs the settings dialog; without one the dialog modes report an error.
    explicit X11SaverPlatform(X11ShowTarget target, SettingsDialogRunner dialog = {})
        : target_(target), dialog_(std::move(dialog)) {}

    std::filesystem::path DataDir() override;
    std::filesystem::path LegacyDataDir() override { return {}; }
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
    X11ShowTarget target_;
    SettingsDialogRunner dialog_;
    SystemClock clock_;
};

}  // namespace drellion
