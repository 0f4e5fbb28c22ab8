// The saver's modes on a Wayland desktop: the show natively on the compositor, everything
// else as on X11 (the GTK dialog runs on Wayland by itself; a preview's host is an X window).
#pragma once

#include "platform/platform.h"
#include "platform/x11/x11_saver_platform.h"

namespace drellion {

// SaverPlatform for Wayland compositors.
class WaylandSaverPlatform final : public SaverPlatform {
public:
    WaylandSaverPlatform() : x11_({true, 0}) {}

    std::filesystem::path DataDir() override { return x11_.DataDir(); }
    std::filesystem::path LegacyDataDir() override { return {}; }
    const Clock& TheClock() override { return x11_.TheClock(); }
    int RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) override {
        return x11_.RunSettingsDialog(paths, texts);
    }
    std::unique_ptr<PreviewPlatform> OpenPreview(std::int64_t hostWindow, const RgbPicture& picture) override {
        return x11_.OpenPreview(hostWindow, picture);
    }
    int ChangePassword(std::int64_t hostWindow) override { return x11_.ChangePassword(hostWindow); }
    std::unique_ptr<ShowPlatform> OpenShow(MonitorMode monitors) override;
    std::unique_ptr<MusicPlayer> OpenMusic() override { return x11_.OpenMusic(); }
    void ReportError(const std::string& message) override { x11_.ReportError(message); }
    void ReportQuietly(const std::string& message) override { x11_.ReportQuietly(message); }
    // The compositor gives the ramps back itself: there is no watchdog to serve.
    std::unique_ptr<DisplayGamma> OpenDisplayGamma(const std::string&) override { return nullptr; }
    std::string ReadUntilShowEnds() override { return x11_.ReadUntilShowEnds(); }
    // One music per compositor (per WAYLAND_DISPLAY); a process that has it keeps it for the
    // shows of its idle mode.
    bool ClaimDeskMusic() override;
    std::int64_t ProcessId() override { return x11_.ProcessId(); }
    RunMachine ThisMachine() override { return x11_.ThisMachine(); }
    bool ProcessRunning(std::int64_t pid) override { return x11_.ProcessRunning(pid); }
    std::string ProcessStamp(std::int64_t pid) override { return x11_.ProcessStamp(pid); }

private:
    X11SaverPlatform x11_;
    bool musicClaimed_ = false;
};

}  // namespace drellion
