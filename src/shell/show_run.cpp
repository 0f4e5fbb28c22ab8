// The show's stages over its open platform: launch draws, loading, the frame loop's passes, end.
#include "shell/show_run.h"

#include "display/compose_frame.h"
#include "images/texture_group.h"
#include "tunnel/launch_rules.h"

namespace drellion {

ShowRun::ShowRun(const ShowLaunch& launch, ShowPlatform& show, MusicPlayer& music, const SaverSettings& settings,
                 SaverPlatform& platform, ExtractedFiles& files)
    : launch_(launch),
      show_(show),
      music_(music),
      platform_(platform),
      files_(files),
      clock_(platform.TheClock()),
      random_(ClockSeeder(clock_)) {
    state_.Settings = settings;
    const LaunchChoice launchChoice = ChooseLaunch(random_);
    state_.Tunnel.Tunnel_Speed = launchChoice.Speed;
    textureGroup_ = launchChoice.TextureGroup;
    // The opening pair is drawn before loading so that its pictures are made first.
    firstPosition_ = ChooseFirstPosition(TextureGroupRange(textureGroup_).Count(), random_);
}

// The timers go before the scheduler they are registered on.
ShowRun::~ShowRun() {
    loop_.reset();
    timers_.reset();
}

bool ShowRun::PutUpLoadingScreen() {
    if (!drellion::PutUpLoadingScreen(show_)) return false;
    // The pictures' worker starts once the loading screen is up, so that it does not take the
    // processor from it; it has the driver's load to make the opening pair.
    pictures_ = std::make_unique<TextureStream>(textureGroup_, firstPosition_);
    return true;
}

bool ShowRun::Load() {
    if (!pictures_) return false;  // the loading screen never went up: a stop came first
    loaded_ = LoadBehindLoadingScreen(show_, launch_.Paths, launch_.Texts.SaverName, *pictures_, state_, files_);
    if (!loaded_.Complete) return false;
    if (!loaded_.TrackWritten) {
        // A full disk, say: the show goes on without music, and says why.
        platform_.ReportQuietly(MessageText(MessageId::FileNotWritten, {launch_.Paths.TrackPath.string()}));
    }
    SetFirstPair(state_.Tunnel, state_.Textures, firstPosition_);
    show_.ShowGLWindow();
    const bool vsync = show_.EnableVSync();
    gamma_ = std::make_unique<GammaGuard>(show_, platform_, state_.Settings);

    scheduler_ = std::make_unique<Scheduler>(clock_);
    input_ = std::make_unique<ShowInput>(state_.Settings.ExitOnMouseMove, launch_.InputEnds);
    timers_ = std::make_unique<ShowTimers>(
        *scheduler_, ShowContext{state_.Tunnel, state_.Textures, state_.Overlays, state_.Settings, input_->KeyStates, random_});
    loop_ = std::make_unique<FrameLoop>(show_, clock_, *scheduler_, *input_);
    timers_->Start_Tunnel();
    scheduler_->Enable(timers_->Angle_Speed_Timer);
    // One music per desk: of several shows on one display (a locker's hack per monitor), the
    // first to claim it plays.
    if (!music_.SoundFailed() && !launch_.FromSettingsPreview && state_.Settings.MusicEnabled && loaded_.TrackWritten &&
        platform_.ClaimDeskMusic()) {
        music_.MusicPlay(launch_.Paths.TrackPath);
    }

    // The tunnel where the monitor rule puts it; a window that changes size (a locker's) is one
    // monitor of that size.
    monitors_ = show_.ListMonitors();
    const DisplayMetrics window = show_.MeasureDisplay();
    windowHeight_ = window.Height;
    layout_ = LayOutMonitors(monitors_, state_.Settings.Monitors, {0, 0, window.Width, window.Height});
    steps_ = {[this](int width, int height) {
                  windowHeight_ = height;
                  layout_ = LayOutMonitors(monitors_, state_.Settings.Monitors, {0, 0, width, height});
              },
              [this](int fps) { Draw(fps); },
              [this] { Relayout(); }};
    loop_->Begin({vsync, show_.RefreshRateHz()});
    return true;
}

void ShowRun::Draw(int fps) {
    Renderer& renderer = show_.TheRenderer();
    // What cross-fades need is made once the first frame is up, not before it: the first
    // cross-fade is seconds away. (FramesDrawn counts the frame about to be drawn.)
    if (!crossFadePrepared_ && loop_->FramesDrawn() > 1) {
        renderer.PrepareCrossFades();
        crossFadePrepared_ = true;
    }
    // The other pictures come in a share per frame, until all are up.
    if (!pictures_->Complete()) pictures_->Step(renderer, state_.Textures, ShowUploadBytesPerFrame);
    ComposeMonitors(renderer, state_.Frame, layout_, windowHeight_,
                    {state_.Tunnel, state_.Drawing, state_.Textures.Font_Texture, state_.Settings, state_.Overlays,
                     fps, clock_.LocalTime()});
}

void ShowRun::Relayout() {
    // The shell has moved its windows by the monitor rule: the tunnel goes where they now are,
    // and the outputs' ramps follow the outputs there are.
    monitors_ = show_.ListMonitors();
    const DisplayMetrics window = show_.MeasureDisplay();
    windowHeight_ = window.Height;
    layout_ = LayOutMonitors(monitors_, state_.Settings.Monitors, {0, 0, window.Width, window.Height});
    gamma_->FollowOutputs();
}

bool ShowRun::Pass() { return !ended_ && loop_ && loop_->RunPass(steps_); }

void ShowRun::End() {
    if (ended_ || !loop_) return;
    ended_ = true;
    timers_->Stop_Tunnel();
    gamma_->Restore();
}

}  // namespace drellion
