// The in-memory platform: records what the core asked for, scripts the events of the show,
// keeps a gamma ramp, runs on a fake clock, and draws into no GL context at all. Tests use
// it like the shells use the window system.
#pragma once

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/null/fake_clock.h"
#include "platform/null/null_renderer.h"
#include "platform/platform.h"

namespace drellion::test {

// What happened, in order, across the platform, the show and the music.
using CallLog = std::vector<std::string>;

// A display's gamma as the tests see it: its outputs' ramps, the record the shows on it share,
// and what a show told its watchdog.
struct NullDisplayState {
    OutputRamps Ramps;             // as the display has them now
    std::string SharedRecord;      // the text of the shared record
    bool RecordKept = true;        // false: no shared record can be kept
    bool Reachable = true;         // false: the connection is gone, writes fail
    bool WatchdogStarts = true;    // false: no watchdog can be started
    std::string WatchdogNotes;     // everything shows told their watchdog
    std::vector<std::string> Written;  // the outputs whose ramp was set, in order
};

// DisplayGamma over a NullDisplayState; every write is logged as "WriteGamma".
class NullDisplayGamma final : public DisplayGamma {
public:
    NullDisplayGamma(CallLog& log, NullDisplayState& state) : log_(log), state_(state) {}
    OutputRamps ReadRamps() override { return state_.Reachable ? state_.Ramps : OutputRamps{}; }
    bool WriteRamps(const OutputRamps& ramps) override;
    bool EditSharedRecord(const std::function<std::string(const std::string&)>& edit) override;

private:
    CallLog& log_;
    NullDisplayState& state_;
};

// A show that ends by the scripted events (or after `MaxFrames` frames with a close). A swap
// takes `FrameCostMs` on the clock; waiting for events takes the whole wait. The display sleeps
// while `Asleep` is set.
class NullShowPlatform final : public ShowPlatform {
public:
    NullShowPlatform(CallLog& log, NullDisplayState& display, FakeClock& clock)
        : log_(log), display_(display), gamma_(log, display), clock_(clock) {}

    DisplayMetrics MeasureDisplay() override { return Metrics; }
    std::vector<MonitorInfo> ListMonitors() override { return Monitors; }
    void ShowLoadingScreen(const LoaderScene&) override {
        log_.push_back("ShowLoadingScreen");
        stopped_ = stopped_ || StopWhileLoadingScreen;
    }
    void PumpMessages() override {}
    void CreateGLWindow(const std::string& title) override { log_.push_back("CreateGLWindow " + title); }
    void ShowGLWindow() override { log_.push_back("ShowGLWindow"); }
    Renderer& TheRenderer() override { return Drawing; }
    bool EnableVSync() override { return VSync; }
    int RefreshRateHz() override { return RefreshHz; }
    bool PollEvent(Event& event) override;
    void SwapBuffers() override;
    void WaitForEvents(int ms) override;
    bool DisplayAsleep() override;
    DisplayGamma* Gamma() override { return &gamma_; }
    std::unique_ptr<GammaWatchdog> StartGammaWatchdog() override;
    void ReleaseGL() override { log_.push_back("ReleaseGL"); }
    void NotifyHostShowEnded(std::int64_t host) override { log_.push_back("NotifyHost " + std::to_string(host)); }
    bool StopRequested() override { return stopped_; }
    void SetUrgentEnd(std::function<void()> urgentEnd) override { urgentEnd_ = std::move(urgentEnd); }
    bool CanAwaitEndRequest() override { return WatchesForEnd; }
    // Sleeps a millisecond at a time until `EndRequest` is set, input was given with
    // `WatchInput` or `ms` have passed (real time: another thread waits here).
    bool AwaitEndRequest(int ms, std::deque<Event>& input) override {
        for (int waited = 0; waited < ms && !EndRequest; ++waited) {
            {
                const std::lock_guard<std::mutex> lock(watchedMutex_);
                if (!watched_.empty()) {
                    input.insert(input.end(), watched_.begin(), watched_.end());
                    watched_.clear();
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return EndRequest;
    }
    // Input the watching thread sees at its next wait, from any thread.
    void WatchInput(std::initializer_list<Event> events) {
        const std::lock_guard<std::mutex> lock(watchedMutex_);
        watched_.insert(watched_.end(), events.begin(), events.end());
    }

    std::vector<MonitorInfo> Monitors;  // none: the window is one monitor
    DisplayMetrics Metrics{320, 240, 24};  // the show's window
    NullRenderer Drawing;               // what the show drew
    std::deque<Event> Script;   // events handed out once `EventsAfterFrame` frames were drawn
    int EventsAfterFrame = 3;
    int MaxFrames = 50;
    int Frames = 0;
    bool VSync = true;
    int RefreshHz = 60;
    int FrameCostMs = 0;        // clock time one swap takes
    int SessionEndsAfterFrame = 0;  // when not 0: the system ends the session after this frame
    bool WatchesForEnd = false;          // another thread may wait for an end request
    std::atomic<bool> EndRequest{false};  // what that thread's wait sees: the show has to end
    bool StopWhileLoadingScreen = false;  // a stop signal comes while the loading screen goes up
    std::int64_t WaitedMs = 0;  // clock time spent waiting for events
    std::vector<int> Waits;     // every wait for events asked for, in ms
    std::function<void(int frame)> AfterFrame;  // runs after each frame is shown
    std::function<void()> AfterWait;            // runs after each wait for events, the clock moved on
    bool Asleep = false;         // the display's state
    bool AnsweredAsleep = false;  // what the core was last told about it
    std::int64_t AnsweredAtMs = -1;  // and when
    int SleepQueries = 0;        // how often the core asked

private:
    CallLog& log_;
    NullDisplayState& display_;
    NullDisplayGamma gamma_;
    std::mutex watchedMutex_;
    std::deque<Event> watched_;  // input for the watching thread
    FakeClock& clock_;
    std::function<void()> urgentEnd_;
    bool stopped_ = false;
};

// A preview that lasts `Waits` waits for events, counting its paints.
class NullPreviewPlatform final : public PreviewPlatform {
public:
    NullPreviewPlatform(CallLog& log, FakeClock& clock, int waits) : log_(log), clock_(clock), waitsLeft_(waits) {}

    void Paint() override;
    bool WaitForEvents(int ms) override;

private:
    CallLog& log_;
    FakeClock& clock_;
    int waitsLeft_;
};

// What a music player was given to play: the path, and whether a whole file stood there then.
struct PlayedTrack {
    std::filesystem::path Path;
    std::uintmax_t Bytes = 0;  // 0 when missing
};

// A music player that records its calls.
class RecordingMusic final : public MusicPlayer {
public:
    RecordingMusic(CallLog& log, std::vector<PlayedTrack>& played) : log_(log), played_(played) {}
    void SoundInit() override { log_.push_back("SoundInit"); }
    void SetVolume(int volume) override { log_.push_back("SetVolume " + std::to_string(volume)); }
    void MusicPlay(const std::filesystem::path& path) override;
    void SoundStop(bool channelOnly) override { log_.push_back(channelOnly ? "SoundStop channel" : "SoundStop all"); }
    bool SoundFailed() const override { return Failed; }
    void SetFromSettingsPreview(bool preview) override {
        if (preview) log_.push_back("SetFromSettingsPreview");
    }
    bool Failed = false;

private:
    CallLog& log_;
    std::vector<PlayedTrack>& played_;
};

// The machine and boot the null platform runs on, unless a test sets another.
inline RunMachine NullRunMachine() {
    return {"b00t", "testhost"};
}

// A SaverPlatform over a test folder, recording which mode ran.
class NullSaverPlatform final : public SaverPlatform {
public:
    explicit NullSaverPlatform(std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {}

    std::filesystem::path DataDir() override { return dataDir_; }
    std::filesystem::path LegacyDataDir() override { return LegacyFolder; }
    const Clock& TheClock() override { return FakeTime; }
    int RunSettingsDialog(const SaverPaths&, const TextValues& texts) override;
    std::unique_ptr<PreviewPlatform> OpenPreview(std::int64_t host, const RgbPicture& picture) override;
    int ChangePassword(std::int64_t host) override;
    std::unique_ptr<ShowPlatform> OpenShow(MonitorMode monitors) override;
    std::unique_ptr<MusicPlayer> OpenMusic() override;
    void ReportError(const std::string& message) override { Log.push_back("Error " + message); }
    void ReportQuietly(const std::string& message) override { Log.push_back("Quietly " + message); }
    std::unique_ptr<DisplayGamma> OpenDisplayGamma(const std::string& display) override;
    std::string ReadUntilShowEnds() override { return Display.WatchdogNotes.substr(0, MaxWatchdogNoteBytes); }
    bool ClaimDeskMusic() override { return !DeskMusicTaken; }
    std::int64_t ProcessId() override { return OwnPid; }
    RunMachine ThisMachine() override { return Machine; }
    bool ProcessRunning(std::int64_t pid) override { return pid == OwnPid || RunningPids.count(pid) > 0; }
    // "t" and the id for this run and the running ones, unless `Stamps` says otherwise.
    std::string ProcessStamp(std::int64_t pid) override;

    CallLog Log;
    std::filesystem::path LegacyFolder;  // where an older install kept its settings
    FakeClock FakeTime;
    NullDisplayState Display;  // the display's gamma, as the show leaves it
    bool ShowFails = false;
    bool PreviewFails = false;     // the display cannot be reached
    bool PreviewNoWindow = false;  // the host is no window
    bool DialogFails = false;  // the dialog cannot open
    bool MusicFails = false;
    int PreviewWaits = 5;      // how long a preview lasts, in waits for events
    std::function<void(NullShowPlatform&)> PrepareShow;
    std::optional<MonitorMode> ShowMonitors;  // how the last show was opened to use the monitors
    bool DeskMusicTaken = false;        // another show on the display plays the music
    std::function<void(const SaverPaths&)> DuringDialog;  // runs while the dialog is open
    std::vector<SaverPaths> DialogPaths;   // the paths each settings dialog was given
    std::vector<PlayedTrack> PlayedTracks;  // what the music was given to play
    std::int64_t OwnPid = 1000;         // this run's process id
    RunMachine Machine = NullRunMachine();  // this run's machine and boot
    std::set<std::int64_t> RunningPids;  // other runs that still run
    std::map<std::int64_t, std::string> Stamps;  // processes whose stamp is not the usual one
                                                 // (empty: another user's, or not to be asked)

private:
    std::filesystem::path dataDir_;
};

}  // namespace drellion::test
