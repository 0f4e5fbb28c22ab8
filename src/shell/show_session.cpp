// The show: settings and music, the loading stages, the choreography on the frame loop, and
// the teardown in its fixed order.
#include "shell/show_session.h"

#include <cstdlib>
#include <optional>

#include "display/compose_frame.h"
#include "display/frame_loop.h"
#include "display/gamma_guard.h"
#include "display/monitor_layout.h"
#include "display/show_input.h"
#include "images/texture_group.h"
#include "images/texture_stream.h"
#include "shell/quick_end.h"
#include "shell/show_loading.h"
#include "shell/show_state.h"
#include "tunnel/launch_rules.h"
#include "tunnel/show_timers.h"

namespace drellion {
namespace {

// Clears the quick end's step of giving the ramps back when the guard that gives them goes.
struct RampsStepScope {
    QuickEnd& Quick;
    ~RampsStepScope() { Quick.SetGiveRampsBack(nullptr); }
};

// The show once the platform is open; the files are cleaned up by the caller's guard.
void RunOpenShow(const ShowLaunch& launch, ShowPlatform& show, MusicPlayer& music, const SaverSettings& settings,
                 SaverPlatform& platform, ExtractedFiles& files, QuickEnd& quick) {
    const Clock& clock = platform.TheClock();
    ShowState state;
    state.Settings = settings;
    RandomSource random(ClockSeeder(clock));
    const LaunchChoice launchChoice = ChooseLaunch(random);
    state.Tunnel.Tunnel_Speed = launchChoice.Speed;
    // The opening pair is drawn before loading so that its pictures are made first.
    const int firstPosition =
        ChooseFirstPosition(TextureGroupRange(launchChoice.TextureGroup).Count(), random);
    TextureStream pictures(launchChoice.TextureGroup, firstPosition);

    const LoadedShow loaded = LoadShow(show, launch.Paths, launch.Texts.SaverName, pictures, state, files);
    if (!loaded.Complete) return;
    if (!loaded.TrackWritten) {
        // A full disk, say: the show goes on without music, and says why.
        platform.ReportQuietly(MessageText(MessageId::FileNotWritten, {launch.Paths.TrackPath.string()}));
    }
    SetFirstPair(state.Tunnel, state.Textures, firstPosition);
    show.ShowGLWindow();
    const bool vsync = show.EnableVSync();
    GammaGuard gamma(show, platform, state.Settings);
    quick.SetGiveRampsBack([&gamma] { gamma.Restore(); });
    const RampsStepScope rampsStep{quick};

    Scheduler scheduler(clock);
    ShowInput input(state.Settings.ExitOnMouseMove);
    ShowTimers timers(scheduler, {state.Tunnel, state.Textures, state.Overlays, state.Settings, input.KeyStates, random});
    FrameLoop loop(show, clock, scheduler, input);
    timers.Start_Tunnel();
    scheduler.Enable(timers.Angle_Speed_Timer);
    // One music per desk: of several shows on one display (a locker's hack per monitor), the
    // first to claim it plays.
    if (!music.SoundFailed() && !launch.FromSettingsPreview && state.Settings.MusicEnabled && loaded.TrackWritten &&
        platform.ClaimDeskMusic()) {
        music.MusicPlay(launch.Paths.TrackPath);
    }

    // The tunnel where the monitor rule puts it; a window that changes size (a locker's) is one
    // monitor of that size.
    const std::vector<MonitorInfo> monitors = show.ListMonitors();
    const DisplayMetrics window = show.MeasureDisplay();
    int windowHeight = window.Height;
    bool crossFadePrepared = false;
    Renderer& renderer = show.TheRenderer();
    ShowLayout layout = LayOutMonitors(monitors, state.Settings.Monitors, {0, 0, window.Width, window.Height});
    loop.Run({vsync, show.RefreshRateHz()},
             {[&](int width, int height) {
                  windowHeight = height;
                  layout = LayOutMonitors(monitors, state.Settings.Monitors, {0, 0, width, height});
              },
              [&](int fps) {
                  // What cross-fades need is made once the first frame is up, not before it: the
                  // first cross-fade is seconds away.
                  // (FramesDrawn counts the frame about to be drawn.)
                  if (!crossFadePrepared && loop.FramesDrawn() > 1) {
                      renderer.PrepareCrossFades();
                      crossFadePrepared = true;
                  }
                  // The other pictures come in a share per frame, until all are up.
                  if (!pictures.Complete()) pictures.Step(renderer, state.Textures, ShowUploadBytesPerFrame);
                  ComposeMonitors(renderer, state.Frame, layout, windowHeight,
                                  {state.Tunnel, state.Drawing, state.Textures.Font_Texture, state.Settings,
                                   state.Overlays, fps, clock.LocalTime()});
              }});

    timers.Stop_Tunnel();
    gamma.Restore();
}

// The settings of this run, and the volume: the saved ones, or for a hack its options over
// the defaults (a locker's settings pane writes only the options that differ from them). The
// saved file's values that are not taken as written are told quietly.
SaverSettings SettingsOfTheRun(const ShowLaunch& launch, MusicPlayer& music, SaverPlatform& platform) {
    const SettingsFiles settingsFiles{launch.Paths.SettingsTxtPath,
                                      launch.HackCommandLine ? std::filesystem::path() : launch.Paths.UserSettingsPath};
    std::optional<int> storedVolume;  // read by LoadSettings only when the stored music is on
    SaverSettings settings = ApplyOverrides(
        LoadSettings(settingsFiles, [&](int volume) { storedVolume = volume; },
                     [&platform](const std::string& warning) { platform.ReportQuietly(warning); }),
        launch.Overrides);
    if (settings.MusicEnabled) {
        // Options may turn music on that the settings read have off: only then is the volume
        // read separately.
        if (!launch.Overrides.Volume && !storedVolume) storedVolume = ReadVolumeSetting(settingsFiles);
        music.SetVolume(launch.Overrides.Volume ? *launch.Overrides.Volume : *storedVolume);
    }
    return settings;
}

}  // namespace

int RunShow(const ShowLaunch& launch, SaverPlatform& platform, ExtractedFiles& files) {
    std::unique_ptr<MusicPlayer> music = platform.OpenMusic();
    music->SoundInit();
    music->SetFromSettingsPreview(launch.FromSettingsPreview);
    const SaverSettings settings = SettingsOfTheRun(launch, *music, platform);

    int exitCode = 0;
    try {
        std::unique_ptr<ShowPlatform> show = platform.OpenShow(settings.Monitors);
        // From here an end request ends the process at once, whatever this thread is doing:
        // the files go and the host hears of it as in the normal end, the ramps once applied.
        QuickEnd quick(*show, [](int status) { std::_Exit(status); });
        const bool tellHost = launch.FromSettingsPreview && launch.HostWindow != 0;
        quick.SetRemoveFiles([&files] { files.RemoveAll(); });
        if (tellHost) quick.SetTellHost([&show, &launch] { show->NotifyHostShowEnded(launch.HostWindow); });
        RunOpenShow(launch, *show, *music, settings, platform, files, quick);
        show->ReleaseGL();
        quick.SetTellHost(nullptr);  // this thread tells it now, once
        if (tellHost) show->NotifyHostShowEnded(launch.HostWindow);
        quick.Finish();
    } catch (const ShowStartError& error) {
        platform.ReportError(error.what());
        exitCode = 1;
    }
    if (settings.MusicEnabled) music->SoundStop(false);
    files.RemoveAll();
    return exitCode;
}

}  // namespace drellion
