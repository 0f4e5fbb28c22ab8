// An in-memory platform for tests: records what the core asked for, scripts the events of
// the show, keeps a gamma ramp, and draws into no GL context at all.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/saver_platform.h"

namespace drellion::test {

// What happened, in order, across the platform, the show and the music.
using CallLog = std::vector<std::string>;

// A show that ends by the scripted events (or after `MaxFrames` frames with a close).
class NullShowPlatform final : public ShowPlatform {
public:
    NullShowPlatform(CallLog& log, std::optional<GammaRamps>& gamma) : log_(log), gamma_(gamma) {}

    DisplayMetrics MeasureDisplay() override { return {320, 240, 24}; }
    void ShowLoadingScreen(const LoaderScene&) override { log_.push_back("ShowLoadingScreen"); }
    void PumpMessages() override {}
    void CreateGLWindow(const std::string& title) override { log_.push_back("CreateGLWindow " + title); }
    void ShowGLWindow() override { log_.push_back("ShowGLWindow"); }
    void* GetGLProcAddress(const char*) override { return nullptr; }
    bool EnableVSync() override { return true; }
    int RefreshRateHz() override { return 60; }
    bool PollEvent(Event& event) override {
        if (Frames >= MaxFrames && Script.empty()) Script.push_back({EventKind::Close});
        if (Script.empty() || Frames < EventsAfterFrame) return false;
        event = Script.front();
        Script.pop_front();
        return true;
    }
    void SwapBuffers() override { ++Frames; }
    void WaitForEvents(int) override {}
    std::optional<GammaRamps> ReadGamma() override { return gamma_; }
    int GammaSize() override { return GammaEntries; }
    bool WriteGamma(const GammaRamps& ramps) override {
        gamma_ = ramps;
        log_.push_back("WriteGamma");
        return true;
    }
    void ReleaseGL() override { log_.push_back("ReleaseGL"); }
    void NotifyHostShowEnded(std::int64_t host) override { log_.push_back("NotifyHost " + std::to_string(host)); }
    bool StopRequested() override { return false; }

    std::deque<Event> Script;   // events handed out once `EventsAfterFrame` frames were drawn
    int EventsAfterFrame = 3;
    int MaxFrames = 50;
    int Frames = 0;
    int GammaEntries = 256;

private:
    CallLog& log_;
    std::optional<GammaRamps>& gamma_;
};

// A music player that records its calls.
class RecordingMusic final : public MusicPlayer {
public:
    explicit RecordingMusic(CallLog& log) : log_(log) {}
    void SoundInit() override { log_.push_back("SoundInit"); }
    void SetVolume(int volume) override { log_.push_back("SetVolume " + std::to_string(volume)); }
    void MusicPlay(const std::filesystem::path& path) override { log_.push_back("MusicPlay " + path.filename().string()); }
    void SoundStop(bool channelOnly) override { log_.push_back(channelOnly ? "SoundStop channel" : "SoundStop all"); }
    bool SoundFailed() const override { return Failed; }
    void SetFromSettingsPreview(bool preview) override {
        if (preview) log_.push_back("SetFromSettingsPreview");
    }
    bool Failed = false;

private:
    CallLog& log_;
};

// A SaverPlatform over a test folder, recording which mode ran.
class NullSaverPlatform final : public SaverPlatform {
public:
    explicit NullSaverPlatform(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

    std::filesystem::path DataDir() override {
        if (DataDirFails) throw std::runtime_error("cannot create the data folder " + dataDir_.string());
        std::filesystem::create_directories(dataDir_);
        return dataDir_;
    }
    int RunSettingsDialog(const SaverPaths&, const TextValues& texts) override {
        Log.push_back("Dialog " + texts.SaverName);
        return DialogFails ? 1 : 0;
    }
    int RunPreview(std::int64_t host) override {
        Log.push_back("Preview " + std::to_string(host));
        return 0;
    }
    int ChangePassword(std::int64_t host) override {
        Log.push_back("Password " + std::to_string(host));
        return 0;
    }
    std::unique_ptr<ShowPlatform> OpenShow() override {
        if (ShowFails) throw ShowStartError("no display here");
        auto show = std::make_unique<NullShowPlatform>(Log, Gamma);
        if (PrepareShow) PrepareShow(*show);
        return show;
    }
    std::unique_ptr<MusicPlayer> OpenMusic() override {
        auto music = std::make_unique<RecordingMusic>(Log);
        music->Failed = MusicFails;
        return music;
    }
    void ReportError(const std::string& message) override { Log.push_back("Error " + message); }

    CallLog Log;
    std::optional<GammaRamps> Gamma;  // the display's ramp, as the show leaves it
    bool DataDirFails = false;
    bool ShowFails = false;
    bool DialogFails = false;  // the dialog cannot open and leaves the text files where they are
    bool MusicFails = false;
    std::function<void(NullShowPlatform&)> PrepareShow;

private:
    std::filesystem::path dataDir_;
};

}  // namespace drellion::test
