// The show: loading stages, GL set-up, the frame loop and the teardown in their fixed order.
#include "shell/show_session.h"

#include <cmath>
#include <fstream>
#include <optional>

#include "display/gl_api.h"
#include "display/gl_setup.h"
#include "display/show_input.h"
#include "images/mirror_tile.h"
#include "images/picture_prefetch.h"
#include "images/texture_group.h"
#include "images/texture_upload.h"
#include "images/tga_image.h"
#include "overlays/compose_frame.h"
#include "resources/find_resource.h"
#include "shell/loader_screen.h"
#include "tunnel/show_timers.h"

namespace drellion {
namespace {

// Deletes the files written into the data folder for the run; missing files are no error.
void DeleteExtractedFiles(const SaverPaths& paths) {
    std::error_code ignored;
    std::filesystem::remove(paths.TrackPath, ignored);
    std::filesystem::remove(paths.SettingsTxtPath, ignored);
    std::filesystem::remove(paths.TextTxtPath, ignored);
}

// Writes the embedded track byte for byte; false when it cannot be written.
bool WriteTrack(const std::filesystem::path& path) {
    const auto bytes = FindResource("TRACK", "MUS");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

// The launch speed: one of three laws, each with a third of the chance.
float LaunchSpeed(int law, RandomSource& random) {
    switch (law) {
    case 0: return static_cast<float>(std::fabs(random.N(0.05)) + 0.05);
    case 1: return static_cast<float>(std::fabs(random.N(0.15)) + 0.15);
    default: return static_cast<float>(std::fabs(random.N(0.2)) + 0.3);
    }
}

// The gamma ramp for an exponent, of the display's size, on all three channels.
GammaRamps RampsFor(double exponent, int size) {
    GammaRamps ramps;
    ramps.Red = ramps.Green = ramps.Blue = BuildGammaRamp(exponent, size);
    return ramps;
}

// Applies the ramp of the settings and gives the display's own ramp back at the end.
class GammaGuard {
public:
    GammaGuard(ShowPlatform& show, const SaverSettings& settings) : show_(show) {
        if (!settings.GammaChanged) return;
        const int size = show_.GammaSize();
        if (size <= 0) return;
        saved_ = show_.ReadGamma();
        applied_ = show_.WriteGamma(RampsFor(settings.GammaExponent, size));
        size_ = size;
    }
    ~GammaGuard() { Restore(); }
    GammaGuard(const GammaGuard&) = delete;
    GammaGuard& operator=(const GammaGuard&) = delete;

    // Puts back the ramp the display had (the straight ramp if none could be read).
    void Restore() {
        if (!applied_) return;
        show_.WriteGamma(saved_ ? *saved_ : RampsFor(1.0, size_));
        applied_ = false;
    }

private:
    ShowPlatform& show_;
    std::optional<GammaRamps> saved_;
    bool applied_ = false;
    int size_ = 0;
};

// Everything one show owns, so that a test or a second run starts from scratch.
struct ShowState {
    TunnelState Tunnel;
    TextureList Textures;
    OverlayPlacement Overlays;
    SaverSettings Settings;
    TunnelDrawing Drawing;
    int FrameCount = 1;
    int FPS_Value = 1;
};

// The frame loop: events first, then due timers, then one frame; until the show ends.
void RunFrameLoop(ShowPlatform& show, Scheduler& scheduler, ShowState& state, ShowInput& input, bool vsync,
                  int refreshHz) {
    SteadyClock steady;
    const std::int64_t framePeriod = 1000 / std::max(refreshHz, 1);
    std::int64_t nextFrame = steady.NowMs();
    while (!input.QuitRequested) {
        Event event;
        bool leave = false;
        while (!input.QuitRequested && (show.PollEvent(event) || input.TakePosted(event))) {
            const EventOutcome outcome = input.Handle(event);
            if (outcome == EventOutcome::LeaveNow) {
                leave = true;
                break;
            }
            if (outcome == EventOutcome::Resize) ResizeViewport(event.Width, event.Height);
        }
        if (leave || input.QuitRequested || show.StopRequested()) break;
        scheduler.RunDue();
        ++state.FrameCount;
        ComposeFrame({state.Tunnel, state.Drawing, state.Textures.Font_Texture, state.Settings, state.Overlays,
                      state.FPS_Value, LocalTimeOfDay()});
        show.SwapBuffers();
        input.AfterFrame();
        if (!vsync) {
            // Swaps that do not wait for the display would burn a core: cap at its refresh.
            nextFrame += framePeriod;
            const std::int64_t now = steady.NowMs();
            if (nextFrame > now) {
                show.WaitForEvents(static_cast<int>(nextFrame - now));
            } else {
                nextFrame = now;
            }
        }
    }
}

// The show once the platform is open; the files and gamma are cleaned up by the caller's guards.
void RunOpenShow(const ShowLaunch& launch, ShowPlatform& show, MusicPlayer& music, const SaverSettings& settings) {
    ShowState state;
    state.Settings = settings;
    RandomSource random(ClockSeeder());

    const DisplayMetrics display = show.MeasureDisplay();
    const int law = random.U(3);
    const int textureGroup = random.U(3) + 1;
    state.Tunnel.Tunnel_Speed = LaunchSpeed(law, random);
    // The pictures are decoded and tiled meanwhile, while the display is being set up.
    PicturePrefetch pictures(textureGroup);
    show.ShowLoadingScreen(BuildLoaderScene(display.Width, display.Height));
    show.PumpMessages();

    // Loading stages: the track, the GL window (hidden) and context, then the group's
    // pictures, uploaded as the worker hands them over.
    const bool trackWritten = WriteTrack(launch.Paths.TrackPath);
    show.CreateGLWindow(launch.Texts.SaverName);
    InitGLState();
    ResizeViewport(display.Width, display.Height);
    state.Tunnel.Tunnel_Angle = 0.0f;
    glEnable(GL_TEXTURE_2D);
    const TextureUploadCaps caps = ResolveTextureUploadCaps([&show](const char* name) { return show.GetGLProcAddress(name); });
    state.Textures.Texture_Ids.assign(1, 0);
    TTarnwickLongWord buffer;
    while (std::optional<RgbPicture> picture = pictures.Next()) {
        BitmapToRGBA(*picture, buffer);
        state.Textures.Texture_Ids.push_back(BuildTexture(picture->Width, picture->Height, GL_RGBA,
                                                          reinterpret_cast<const std::uint8_t*>(buffer.data()), caps));
        show.PumpMessages();
        if (show.StopRequested()) break;
    }
    state.Textures.Texture_Count = static_cast<int>(state.Textures.Texture_Ids.size()) - 1;
    buffer = TTarnwickLongWord{};
    if (show.StopRequested()) return;
    {
        TTGAImage font;
        ByteStream stream(FindResource("FONTLINES", "TGA"));
        font.ReadFromStream(stream);
        state.Textures.Font_Texture = TGAToTexture(font, caps);
    }
    ChooseFirstPair(state.Tunnel, state.Textures, random);
    show.ShowGLWindow();
    const bool vsync = show.EnableVSync();
    GammaGuard gamma(show, state.Settings);

    SteadyClock clock;
    Scheduler scheduler(clock);
    ShowInput input(state.Settings.ExitOnMouseMove);
    ShowTimers timers(scheduler, {state.Tunnel, state.Textures, state.Overlays, state.Settings, input.KeyStates, random});
    const TimerId fpsTimer = scheduler.Add("FPS", 1000, [&state] {
        state.FPS_Value = state.FrameCount;
        state.FrameCount = 0;
    });
    scheduler.Enable(fpsTimer);
    timers.Start_Tunnel();
    scheduler.Enable(timers.Angle_Speed_Timer);
    if (!music.SoundFailed() && !launch.FromSettingsPreview && state.Settings.MusicEnabled && trackWritten) {
        music.MusicPlay(launch.Paths.TrackPath);
    }

    RunFrameLoop(show, scheduler, state, input, vsync, show.RefreshRateHz());

    timers.Stop_Tunnel();
    gamma.Restore();
}

}  // namespace

int RunShow(const ShowLaunch& launch, SaverPlatform& platform) {
    // The files go whatever happens below.
    struct FileGuard {
        const SaverPaths& Paths;
        ~FileGuard() { DeleteExtractedFiles(Paths); }
    } files{launch.Paths};

    std::unique_ptr<MusicPlayer> music = platform.OpenMusic();
    music->SoundInit();
    music->SetFromSettingsPreview(launch.FromSettingsPreview);
    const SettingsFiles settingsFiles{launch.Paths.SettingsTxtPath, launch.Paths.UserSettingsPath};
    std::optional<int> storedVolume;  // read by LoadSettings only when the stored music is on
    SaverSettings settings = ApplyOverrides(LoadSettings(settingsFiles, [&](int volume) { storedVolume = volume; }),
                                            launch.Overrides);
    if (settings.MusicEnabled) {
        // A hack's options may turn music on that the stored settings have off: only then
        // is the stored volume read separately.
        if (!launch.Overrides.Volume && !storedVolume) storedVolume = ReadVolumeSetting(settingsFiles);
        music->SetVolume(launch.Overrides.Volume ? *launch.Overrides.Volume : *storedVolume);
    }

    int exitCode = 0;
    try {
        std::unique_ptr<ShowPlatform> show = platform.OpenShow();
        RunOpenShow(launch, *show, *music, settings);
        show->ReleaseGL();
        if (launch.FromSettingsPreview && launch.HostWindow != 0) show->NotifyHostShowEnded(launch.HostWindow);
    } catch (const ShowStartError& error) {
        platform.ReportError(error.what());
        exitCode = 1;
    }
    if (settings.MusicEnabled) music->SoundStop(false);
    return exitCode;
}

}  // namespace drellion
