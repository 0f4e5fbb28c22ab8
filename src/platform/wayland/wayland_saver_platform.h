// The saver's modes on a Wayland desktop: the show natively on the compositor, everything
// else through the desk's platform it is given (the GTK dialog runs on Wayland by itself; a
// preview's host is an X window).
#pragma once

#include <memory>

#include "platform/platform.h"

namespace drellion {

// SaverPlatform for Wayland compositors.
class WaylandSaverPlatform final : public SaverPlatform {
public:
    // `desk` serves every mode but the show, its gamma and the desk's music.
    explicit WaylandSaverPlatform(std::unique_ptr<SaverPlatform> desk) : desk_(std::move(desk)) {}

    std::filesystem::path DataDir() override { return desk_->DataDir(); }
    std::filesystem::path LegacyDataDir() override { return {}; }
    const Clock& TheClock() override { return desk_->TheClock(); }
    int RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) override {
        return desk_->RunSettingsDialog(paths, texts);
    }
    std::unique_ptr<PreviewPlatform> OpenPreview(std::int64_t hostWindow, const RgbPicture& picture) override {
        return desk_->OpenPreview(hostWindow, picture);
    }
    int ChangePassword(std::int64_t hostWindow) override { return desk_->ChangePassword(hostWindow); }
    std::unique_ptr<ShowPlatform> OpenShow(MonitorMode monitors) override;
    std::unique_ptr<MusicPlayer> OpenMusic() override { return desk_->OpenMusic(); }
    void ReportError(const std::string& message) override { desk_->ReportError(message); }
    void ReportQuietly(const std::string& message) override { desk_->ReportQuietly(message); }
    // The compositor gives the ramps back itself: there is no watchdog to serve.
    std::unique_ptr<DisplayGamma> OpenDisplayGamma(const std::string&) override { return nullptr; }
    std::string ReadUntilShowEnds() override { return desk_->ReadUntilShowEnds(); }
    // One music per compositor (per WAYLAND_DISPLAY); a process that has it keeps it for the
    // shows of its idle mode.
    bool ClaimDeskMusic() override;
    std::int64_t ProcessId() override { return desk_->ProcessId(); }
    RunMachine ThisMachine() override { return desk_->ThisMachine(); }
    bool ProcessRunning(std::int64_t pid) override { return desk_->ProcessRunning(pid); }
    std::string ProcessStamp(std::int64_t pid) override { return desk_->ProcessStamp(pid); }

private:
    std::unique_ptr<SaverPlatform> desk_;
    bool musicClaimed_ = false;
};

}  // namespace drellion
