// The show: settings and music, the loading stages, the choreography on the frame loop, and
// the teardown in its fixed order.
#include "shell/show_session.h"

#include <cstdlib>
#include <functional>
#include <optional>

#include "shell/quick_end.h"
#include "shell/show_run.h"

namespace drellion {
namespace {

// Clears the quick end's step of giving the ramps back when the run that gives them goes.
struct RampsStepScope {
    QuickEnd& Quick;
    ~RampsStepScope() { Quick.SetGiveRampsBack(nullptr); }
};

// The show once the platform is open; the files are cleaned up by the caller's guard.
void RunOpenShow(const ShowLaunch& launch, ShowPlatform& show, MusicPlayer& music, const SaverSettings& settings,
                 SaverPlatform& platform, ExtractedFiles& files, QuickEnd& quick) {
    ShowRun run(launch, show, music, settings, platform, files);
    if (!run.PutUpLoadingScreen()) return;
    // The audio device opens once the loading screen is up: a sound server may take a while to
    // answer, and nothing before the first pixel needs it.
    music.SoundInit();
    if (!run.Load()) return;
    // Between the ramps' change inside Load and here, a quick end leaves them to the watchdog.
    quick.SetGiveRampsBack([&run] { run.GiveRampsBack(); });
    const RampsStepScope rampsStep{quick};
    quick.CountMoves();
    while (run.Pass()) {
    }
    run.End();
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
    music->SetFromSettingsPreview(launch.FromSettingsPreview);
    const SaverSettings settings = SettingsOfTheRun(launch, *music, platform);

    int exitCode = 0;
    try {
        std::unique_ptr<ShowPlatform> show = platform.OpenShow(settings.Monitors);
        // From here an end request ends the process at once, whatever this thread is doing:
        // the files go and the host hears of it as in the normal end, the ramps once applied.
        // The steps go in before the watching starts: a request already there runs them too.
        const bool tellHost = launch.FromSettingsPreview && launch.HostWindow != 0;
        QuickEnd quick(
            *show, [](int status) { std::_Exit(status); }, [&files] { files.RemoveAll(); },
            tellHost ? std::function<void()>([&show, &launch] { show->NotifyHostShowEnded(launch.HostWindow); })
                     : std::function<void()>(),
            QuickEndInputRules{settings.ExitOnMouseMove, launch.InputEnds});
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
