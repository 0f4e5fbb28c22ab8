// The Linux platform as the show benchmarks run it: the real X11 show inside a show of the
// bench's own that watches it, data in a private folder.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "music/create_music_player.h"
#include "platform/x11/x11_saver_platform.h"

namespace drellion {

// Forwards every call to the X11 show; a bench overrides what it watches.
class ForwardingShow : public ShowPlatform {
public:
    explicit ForwardingShow(std::unique_ptr<ShowPlatform> inner) : inner_(std::move(inner)) {}
    DisplayMetrics MeasureDisplay() override { return inner_->MeasureDisplay(); }
    std::vector<MonitorInfo> ListMonitors() override { return inner_->ListMonitors(); }
    void ShowLoadingScreen(const LoaderScene& scene) override { inner_->ShowLoadingScreen(scene); }
    void PumpMessages() override { inner_->PumpMessages(); }
    void CreateGLWindow(const std::string& title) override { inner_->CreateGLWindow(title); }
    Renderer& TheRenderer() override { return inner_->TheRenderer(); }
    void ShowGLWindow() override { inner_->ShowGLWindow(); }
    bool EnableVSync() override { return inner_->EnableVSync(); }
    int RefreshRateHz() override { return inner_->RefreshRateHz(); }
    bool PollEvent(Event& event) override { return inner_->PollEvent(event); }
    void SwapBuffers() override { inner_->SwapBuffers(); }
    void WaitForEvents(int ms) override { inner_->WaitForEvents(ms); }
    bool DisplayAsleep() override { return inner_->DisplayAsleep(); }
    DisplayGamma* Gamma() override { return inner_->Gamma(); }
    std::unique_ptr<GammaWatchdog> StartGammaWatchdog() override { return inner_->StartGammaWatchdog(); }
    void ReleaseGL() override { inner_->ReleaseGL(); }
    void NotifyHostShowEnded(std::int64_t host) override { inner_->NotifyHostShowEnded(host); }
    bool StopRequested() override { return inner_->StopRequested(); }
    void SetUrgentEnd(std::function<void()> urgentEnd) override { inner_->SetUrgentEnd(std::move(urgentEnd)); }

private:
    std::unique_ptr<ShowPlatform> inner_;
};

// The saver's SDL player, noting whether the track really plays.
class WatchedMusic final : public MusicPlayer {
public:
    WatchedMusic(std::unique_ptr<MusicPlayer> inner, bool& playing) : inner_(std::move(inner)), playing_(playing) {}
    void SoundInit() override { inner_->SoundInit(); }
    void SetVolume(int volume) override { inner_->SetVolume(volume); }
    void MusicPlay(const std::filesystem::path& path) override {
        inner_->MusicPlay(path);
        playing_ = !inner_->SoundFailed();
    }
    void SoundStop(bool channelOnly) override { inner_->SoundStop(channelOnly); }
    bool SoundFailed() const override { return inner_->SoundFailed(); }
    void SetFromSettingsPreview(bool preview) override { inner_->SetFromSettingsPreview(preview); }

private:
    std::unique_ptr<MusicPlayer> inner_;
    bool& playing_;
};

// How a bench wraps each show the platform opens.
using WrapShow = std::function<std::unique_ptr<ShowPlatform>(std::unique_ptr<ShowPlatform>)>;

// The Linux platform with the bench's show around the X11 one. With `musicPlaying` the show
// plays the music through SDL (the desk's music is always its own) and notes there whether the
// track played; without it there is none.
class BenchPlatform final : public SaverPlatform {
public:
    BenchPlatform(std::filesystem::path data, X11ShowTarget target, WrapShow wrap, bool* musicPlaying = nullptr)
        : inner_(target), data_(std::move(data)), wrap_(std::move(wrap)), musicPlaying_(musicPlaying) {}
    std::filesystem::path DataDir() override { return data_; }
    std::filesystem::path LegacyDataDir() override { return {}; }
    const Clock& TheClock() override { return inner_.TheClock(); }
    int RunSettingsDialog(const SaverPaths& p, const TextValues& t) override { return inner_.RunSettingsDialog(p, t); }
    std::unique_ptr<PreviewPlatform> OpenPreview(std::int64_t host, const RgbPicture& picture) override {
        return inner_.OpenPreview(host, picture);
    }
    int ChangePassword(std::int64_t host) override { return inner_.ChangePassword(host); }
    std::unique_ptr<ShowPlatform> OpenShow(MonitorMode monitors) override { return wrap_(inner_.OpenShow(monitors)); }
    std::unique_ptr<MusicPlayer> OpenMusic() override {
        if (!musicPlaying_) return std::make_unique<SilentMusicPlayer>();
        // The player linked in, as the saver loads it from its module when the device opens.
        return std::make_unique<WatchedMusic>(CreateMusicPlayer(), *musicPlaying_);
    }
    void ReportError(const std::string& message) override { inner_.ReportError(message); }
    void ReportQuietly(const std::string& message) override { inner_.ReportQuietly(message); }
    std::unique_ptr<DisplayGamma> OpenDisplayGamma(const std::string& display) override {
        return inner_.OpenDisplayGamma(display);
    }
    std::string ReadUntilShowEnds() override { return inner_.ReadUntilShowEnds(); }
    bool ClaimDeskMusic() override { return musicPlaying_ != nullptr; }
    std::int64_t ProcessId() override { return inner_.ProcessId(); }
    RunMachine ThisMachine() override { return inner_.ThisMachine(); }
    bool ProcessRunning(std::int64_t pid) override { return inner_.ProcessRunning(pid); }
    std::string ProcessStamp(std::int64_t pid) override { return inner_.ProcessStamp(pid); }

private:
    X11SaverPlatform inner_;
    std::filesystem::path data_;
    WrapShow wrap_;
    bool* musicPlaying_;
};

}  // namespace drellion
