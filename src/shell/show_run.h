// One show once its platform is open, cut into the stages a shell drives: the launch draws,
// the loading screen, the loading behind it, then one pass of the frame loop at a time, and
// the end. The native shells run the stages in one go (RunShow); the browser's shell runs a
// pass per animation frame.
#pragma once

#include <memory>
#include <optional>

#include "display/frame_loop.h"
#include "display/gamma_guard.h"
#include "display/monitor_layout.h"
#include "display/show_input.h"
#include "files/extracted_files.h"
#include "platform/platform.h"
#include "shell/show_loading.h"
#include "shell/show_session.h"
#include "shell/show_state.h"
#include "tunnel/random_source.h"
#include "tunnel/scheduler.h"
#include "tunnel/show_timers.h"

namespace drellion {

// The show from its launch draws to its last frame.
class ShowRun {
public:
    // Draws the launch (speed, picture group, opening pair) from the clock's seed; nothing
    // else happens yet.
    ShowRun(const ShowLaunch& launch, ShowPlatform& show, MusicPlayer& music, const SaverSettings& settings,
            SaverPlatform& platform, ExtractedFiles& files);
    ~ShowRun();
    ShowRun(const ShowRun&) = delete;
    ShowRun& operator=(const ShowRun&) = delete;

    // The picture group the launch chose (1 … 3): its pictures are all the show will need.
    int TextureGroup() const { return textureGroup_; }
    // The group's list position of the picture the show opens with (the next one joins it).
    int FirstPosition() const { return firstPosition_; }
    // The loading screen, then the pictures' worker starts; false when a stop ended the loading.
    bool PutUpLoadingScreen();
    // The track, the GL window, the opening pair and the font; then the window goes up, gamma
    // and music start and the frame loop is ready. False when a stop cut the loading short.
    bool Load();
    // One pass of the frame loop; false once the show has ended.
    bool Pass();
    // Stops the tunnel's timers and gives the display's gamma back.
    void End();
    // Gives the display's gamma back, from any thread, once Load has returned true.
    void GiveRampsBack() { gamma_->Restore(); }

    // The frame loop's figures, for the shells' benchmarks.
    const FrameLoop& Loop() const { return *loop_; }

private:
    // Draws one frame with the FPS figure `fps`.
    void Draw(int fps);
    // The desk's monitors changed: lays the show out again on them.
    void Relayout();

    const ShowLaunch& launch_;
    ShowPlatform& show_;
    MusicPlayer& music_;
    SaverPlatform& platform_;
    ExtractedFiles& files_;
    const Clock& clock_;
    ShowState state_;
    RandomSource random_;
    int textureGroup_ = 1;
    int firstPosition_ = 1;
    std::unique_ptr<TextureStream> pictures_;
    LoadedShow loaded_;
    std::unique_ptr<GammaGuard> gamma_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ShowInput> input_;
    std::unique_ptr<ShowTimers> timers_;
    std::unique_ptr<FrameLoop> loop_;
    FrameSteps steps_;
    std::vector<MonitorInfo> monitors_;
    ShowLayout layout_;
    int windowHeight_ = 0;
    bool crossFadePrepared_ = false;
    bool ended_ = false;
};

}  // namespace drellion
