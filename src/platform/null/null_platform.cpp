// The in-memory platform's scripted show, preview and modes.
#include "platform/null/null_platform.h"

namespace drellion::test {

// Once MaxFrames is reached, the scripted events still come first and a Close follows when the
// script is empty. Every later poll then yields another Close, so a caller must stop at it instead
// of polling until false.
bool NullShowPlatform::PollEvent(Event& event) {
    if (Frames >= MaxFrames && Script.empty()) Script.push_back({EventKind::Close});
    if (Script.empty() || Frames < EventsAfterFrame) return false;
    event = Script.front();
    Script.pop_front();
    return true;
}

// The count and the clock move before AfterFrame runs, so the hook sees the first frame as 1 at
// its finished time. Counting from 1 also means that a SessionEndsAfterFrame of 0 matches no
// frame.
void NullShowPlatform::SwapBuffers() {
    ++Frames;
    clock_.Advance(FrameCostMs);
    if (AfterFrame) AfterFrame(Frames);
    if (Frames == SessionEndsAfterFrame) {
        // Like Windows' session end: the urgent part at once, then a stop for the loop.
        log_.push_back("SessionEnds");
        // Runs while StopRequested still gives its earlier answer, because stopped_ is set only
        // afterwards.
        if (urgentEnd_) urgentEnd_();
        stopped_ = true;
    }
}

void NullShowPlatform::WaitForEvents(int ms) {
    clock_.Advance(ms);
    WaitedMs += ms;
    Waits.push_back(ms);
    if (AfterWait) AfterWait();
}

bool NullShowPlatform::DisplayAsleep() {
    ++SleepQueries;
    AnsweredAsleep = Asleep;
    AnsweredAtMs = clock_.NowMs();
    return Asleep;
}

// The attempt is logged even when the display is unreachable. A ramp is taken only where the
// output name and the red channel's length both match: 256 entries offered to an output holding
// 1024 are skipped. One match is enough for true.
bool NullDisplayGamma::WriteRamps(const OutputRamps& ramps) {
    log_.push_back("WriteGamma");
    if (!state_.Reachable) return false;
    bool any = false;
    for (const OutputRamp& output : ramps) {
        for (OutputRamp& own : state_.Ramps) {
            if (own.Output == output.Output && own.Ramps.Red.size() == output.Ramps.Red.size()) {
                own.Ramps = output.Ramps;
                state_.Written.push_back(own.Output);
                any = true;
            }
        }
    }
    return any;
}

bool NullDisplayGamma::EditSharedRecord(const std::function<std::string(const std::string&)>& edit) {
    if (!state_.RecordKept) return false;
    state_.SharedRecord = edit(state_.SharedRecord);
    return true;
}

namespace {

// Appends what the show tells to the display's notes.
class NullGammaWatchdog final : public GammaWatchdog {
public:
    explicit NullGammaWatchdog(std::string& notes) : notes_(notes) {}
    void Tell(const std::string& text) override { notes_ += text; }

private:
    std::string& notes_;
};

}  // namespace

// The watchdog writes into the display's notes, which ReadUntilShowEnds later returns, so the
// display state must outlive it. A refused start leaves no log entry.
std::unique_ptr<GammaWatchdog> NullShowPlatform::StartGammaWatchdog() {
    if (!display_.WatchdogStarts) return nullptr;
    log_.push_back("StartGammaWatchdog");
    return std::make_unique<NullGammaWatchdog>(display_.WatchdogNotes);
}

void NullPreviewPlatform::Paint() {
    log_.push_back("Paint " + std::to_string(clock_.NowMs()));
}

bool NullPreviewPlatform::WaitForEvents(int ms) {
    // With 5 waits, five calls return true and the sixth returns false without moving the clock.
    if (waitsLeft_-- <= 0) return false;
    clock_.Advance(ms);
    return true;
}

void RecordingMusic::MusicPlay(const std::filesystem::path& path) {
    log_.push_back("MusicPlay " + path.filename().string());
    std::error_code error;
    const std::uintmax_t bytes = std::filesystem::file_size(path, error);
    // On failure file_size sets the error and returns the largest uintmax_t, so a missing file is
    // recorded as 0 instead.
    played_.push_back({path, error ? 0 : bytes});
}

int NullSaverPlatform::RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) {
    Log.push_back("Dialog " + texts.SaverName);
    DialogPaths.push_back(paths);
    if (DuringDialog) DuringDialog(paths);
    return DialogFails ? 1 : 0;
}

std::unique_ptr<PreviewPlatform> NullSaverPlatform::OpenPreview(std::int64_t host, const RgbPicture& picture) {
    Log.push_back("Preview " + std::to_string(host) + " " + std::to_string(picture.Width) + "x" +
                  std::to_string(picture.Height));
    if (PreviewFails) throw ShowStartError(MessageId::PreviewNeedsDisplay);
    if (PreviewNoWindow) return nullptr;
    return std::make_unique<NullPreviewPlatform>(Log, FakeTime, PreviewWaits);
}

int NullSaverPlatform::ChangePassword(std::int64_t host) {
    Log.push_back("Password " + std::to_string(host));
    return 0;
}

// The monitor mode is kept even if opening fails. PrepareShow scripts the show before the caller
// receives it.
std::unique_ptr<ShowPlatform> NullSaverPlatform::OpenShow(MonitorMode monitors) {
    ShowMonitors = monitors;
    if (ShowFails) throw ShowStartError(MessageId::NoDisplayVariable);
    auto show = std::make_unique<NullShowPlatform>(Log, Display, FakeTime);
    if (PrepareShow) PrepareShow(*show);
    return show;
}

std::unique_ptr<DisplayGamma> NullSaverPlatform::OpenDisplayGamma(const std::string&) {
    return std::make_unique<NullDisplayGamma>(Log, Display);
}

std::unique_ptr<MusicPlayer> NullSaverPlatform::OpenMusic() {
    auto music = std::make_unique<RecordingMusic>(Log, PlayedTracks);
    // Copied at opening, so changing MusicFails later does not affect this player.
    music->Failed = MusicFails;
    return music;
}

std::string NullSaverPlatform::ProcessStamp(std::int64_t pid) {
    // A set stamp wins even for a process that is not running, and may be empty. Otherwise a
    // running 1000 gives "t1000".
    if (const auto stamp = Stamps.find(pid); stamp != Stamps.end()) return stamp->second;
    return ProcessRunning(pid) ? "t" + std::to_string(pid) : std::string();
}

}  // namespace drellion::test
