// Start-up and dispatch of every mode, and one whole show against the null platform:
// the order of its steps, music, gamma, the host's message and the files left behind.
#include "shell/start_saver.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "display/gamma_ramp.h"
#include "files/file_io.h"
#include "files/saver_paths.h"
#include "platform/null/null_platform.h"
#include "resources/find_resource.h"
#include "settings/ini_file.h"
#include "settings/settings_table.h"
#include "support/failing_writes.h"
#include "support/temp_folder.h"

namespace drellion {
namespace {

// The name of the folder of the run in process `pid` on the null platform's machine.
std::string RunDirName(std::int64_t pid) {
    // The process number and the machine both go into the name. A platform whose OwnPid is not set
    // runs as 1000 here, so tests can work out the folder's path before the run starts.
    return RunFolderName(pid, test::NullRunMachine());
}

using test::CallLog;

// True when `log` holds `expected` in this order (other entries may come between).
bool InOrder(const CallLog& log, const std::vector<std::string>& expected) {
    // One forward pass: each step is searched for only behind the one before it, so a step that
    // came too early does not count. Because other entries are skipped, a step that must not
    // happen, or must happen a set number of times, needs a separate count of the log.
    auto at = log.begin();
    for (const std::string& step : expected) {
        at = std::find(at, log.end(), step);
        if (at == log.end()) return false;
        // Moving past the match makes a repeated step need an entry of its own: with WriteGamma
        // listed twice, a log holding it once gives false.
        ++at;
    }
    return true;
}

// Writes the user settings file with the given key lines.
void WriteUserSettings(const test::TempFolder& folder, const std::string& lines) {
    // The section header is written once here, so callers pass only key lines, each with its own
    // line end and with the blanks that stand before the dot in the key names.
    folder.Write(UserSettingsFileName, "[Adjustment_Form_Section]\r\n" + lines);
}

TEST(StartSaver, DispatchesEveryModeOfTheCommandLine) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string Logged;
        bool TextFiles;
    };
    // No argument at all, /c with a window number and /r all lead to the same dialog; /a takes its
    // number from the next argument.
    const Case cases[] = {
        // The dialog's text files go when its mode ends; the password change leaves them.
        {{}, "Dialog Drellion 3D Screensaver", false},
        {{"/c:5678"}, "Dialog Drellion 3D Screensaver", false},
        {{"/r"}, "Dialog Drellion 3D Screensaver", false},
        {{"/a", "42"}, "Password 42", true},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        test::NullSaverPlatform platform(folder.Path());
        EXPECT_EQ(StartSaver(c.Arguments, platform), 0);
        // The whole log is compared, not just searched, so an additional warning or a second
        // dialog fails the row too.
        EXPECT_EQ(platform.Log, CallLog{c.Logged});
        // The password change keeps them in the data folder itself, as before.
        const std::vector<std::string> left =
            c.TextFiles ? std::vector<std::string>{"settings.txt", "text.txt"} : std::vector<std::string>{};
        EXPECT_EQ(test::NamesIn(folder.Path()), left) << c.Logged;
    }
}

TEST(StartSaver, TheDialogReadsItsTextFilesFromTheRunsOwnFolderWhichGoesAtItsEnd) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    std::vector<std::string> during;
    // The listing has to be taken while the dialog is open, since the run's folder is gone by the
    // time StartSaver returns.
    platform.DuringDialog = [&](const SaverPaths&) { during = test::NamesIn(folder.Path() / RunDirName(1000)); };
    EXPECT_EQ(StartSaver({"/c"}, platform), 0);
    // Stops the test here if no dialog was opened, because the next line takes the first entry.
    ASSERT_EQ(platform.DialogPaths.size(), 1u);
    const SaverPaths& paths = platform.DialogPaths[0];
    EXPECT_EQ(paths.RunDir, folder.Path() / RunDirName(1000));
    EXPECT_EQ(paths.SettingsTxtPath, folder.Path() / RunDirName(1000) / "settings.txt");
    EXPECT_EQ(paths.TextTxtPath, folder.Path() / RunDirName(1000) / "text.txt");
    EXPECT_EQ(paths.UserSettingsPath, folder.Path() / UserSettingsFileName) << "the user's own file stays where it was";
    EXPECT_EQ(during, (std::vector<std::string>{"settings.txt", "text.txt"}));
    EXPECT_EQ(test::NamesIn(folder.Path()), std::vector<std::string>{}) << "the folder went with its files";
}

TEST(StartSaver, AStartRemovesTheFoldersOfGoneRunsAndLeavesLiveOnesAlone) {
    // The show, the dialog and the password change each clean up at their start. The preview does
    // not, which its own test below checks.
    const std::vector<std::string> modes[] = {{"/s"}, {"/c"}, {"/a", "42"}};
    for (const std::vector<std::string>& arguments : modes) {
        test::TempFolder folder;
        std::filesystem::create_directories(folder.Path() / RunDirName(1234));  // killed: its files stayed
        folder.Write(RunDirName(1234) + "/track.mus", "music");
        folder.Write(RunDirName(1234) + "/text.txt", "text");
        std::filesystem::create_directories(folder.Path() / RunDirName(2000));  // still running
        folder.Write(RunDirName(2000) + "/track.mus", "playing");
        test::NullSaverPlatform platform(folder.Path());
        // Only 2000 is reported as running. 1234 is missing from the list, and that alone makes
        // its folder the leftover of a gone run, whatever files are in it.
        platform.RunningPids = {2000};
        EXPECT_EQ(StartSaver(arguments, platform), 0) << arguments[0];
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / RunDirName(1234))) << arguments[0];
        EXPECT_EQ(test::NamesIn(folder.Path() / RunDirName(2000)), std::vector<std::string>{"track.mus"}) << arguments[0];
        // The name alone would not show that the live run's track was replaced by another file of
        // the same name, so its content is compared as well.
        EXPECT_EQ(folder.Read(RunDirName(2000) + "/track.mus"), "playing") << arguments[0];
    }
}

TEST(StartSaver, FirstLaunchDeletesTheStoredSettingsBeforeTheDialog) {
    // Both spellings of the first launch must drop the stored file and then open the dialog as
    // usual.
    for (const char* argument : {"/f", "/9"}) {
        test::TempFolder folder;
        WriteUserSettings(folder, "TrackBar_Volume   .Position=12\r\n");
        test::NullSaverPlatform platform(folder.Path());
        EXPECT_EQ(StartSaver({argument}, platform), 0);
        EXPECT_EQ(platform.Log, CallLog{"Dialog Drellion 3D Screensaver"});
        EXPECT_FALSE(std::filesystem::exists(folder.Path() / UserSettingsFileName)) << argument;
    }
}

TEST(StartSaver, ADialogThatCannotOpenLeavesNoTextFiles) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    platform.DialogFails = true;
    // The failure shows in the exit code. The log still has its dialog entry, as the attempt is
    // noted even when it fails.
    EXPECT_EQ(StartSaver({"/c"}, platform), 1);
    EXPECT_EQ(platform.Log, CallLog{"Dialog Drellion 3D Screensaver"});
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "text.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "settings.txt"));
}

TEST(StartSaver, StartUpFailuresAreReportedWithExitCodeOne) {
    test::TempFolder folder;
    test::NullSaverPlatform badNumber(folder.Path());
    // The leading 12 does not save the argument: the text must be a number as a whole, and the
    // message quotes it as it was given.
    EXPECT_EQ(StartSaver({"/p", "12x"}, badNumber), 1);
    EXPECT_EQ(badNumber.Log, CallLog{"Error '12x' is not a valid integer value"});

    // A data folder that cannot be made: a file stands where a folder on its path should be.
    folder.Write("blocker", "");
    // The folder cannot be created because its parent, blocker, is a plain file. That holds
    // whatever rights the test runs with.
    test::NullSaverPlatform noFolder(folder.Path() / "blocker" / "data");
    EXPECT_EQ(StartSaver({"/s"}, noFolder), 1);
    ASSERT_EQ(noFolder.Log.size(), 1u);
    // Finding the text at position 0 means the entry starts with it. What follows the path in the
    // message is left open.
    EXPECT_EQ(noFolder.Log[0].rfind("Error cannot create the data folder " + (folder.Path() / "blocker" / "data").string(), 0), 0u)
        << noFolder.Log[0];
}

TEST(StartSaver, ASettingsFileTooLargeToReadIsIgnoredWithOneWarning) {
    test::TempFolder folder;
    // The padding alone is as long as the limit, so the header and the volume line push the file
    // over it. The volume line comes first and is well formed, yet must not be used: the file is
    // read as a whole or not at all.
    WriteUserSettings(folder, "TrackBar_Volume   .Position=12\r\n" + std::string(MaxIniFileBytes, ';'));
    test::NullSaverPlatform platform(folder.Path());
    EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    const std::string warning = "Quietly " + (folder.Path() / UserSettingsFileName).string() + " is larger than " +
                                std::to_string(MaxIniFileBytes) + " bytes: the saved settings are not read";
    EXPECT_EQ(std::count(platform.Log.begin(), platform.Log.end(), warning), 1) << ::testing::PrintToString(platform.Log);
    EXPECT_TRUE(InOrder(platform.Log, {"SetVolume 55"})) << "the shipped default volume, not the file's 12";
}

TEST(Preview, PaintsAtOnceThenEvery30MsUntilTheWindowGoesAndWritesNoFile) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    // One paint comes at once and one after each of the 5 waits, so 6 in all, the last at 1000 + 5
    // * 30 = 1150.
    platform.PreviewWaits = 5;
    EXPECT_EQ(StartSaver({"/p", "1234"}, platform), 0);
    EXPECT_EQ(platform.Log, (CallLog{"Preview 1234 155x115", "Paint 1000", "Paint 1030", "Paint 1060", "Paint 1090",
                                     "Paint 1120", "Paint 1150"}));
    EXPECT_TRUE(test::NamesIn(folder.Path()).empty());

    // It makes no folder and takes none away: a gone run's leftovers wait for the next show.
    std::filesystem::create_directories(folder.Path() / RunDirName(1234));
    // The folder of 1234 belongs to no running process, so a show started here would remove it.
    // The preview must leave it and add none of its own.
    EXPECT_EQ(StartSaver({"/p", "1234"}, platform), 0);
    EXPECT_EQ(test::NamesIn(folder.Path()), std::vector<std::string>{RunDirName(1234)});
}

TEST(Preview, FailuresAreToldQuietlyWithTheirExitCodes) {
    struct Case {
        const char* Name;
        std::vector<std::string> Arguments;
        bool NoWindow, NoDisplay;
        int ExitCode;
        std::string Told;
    };
    // A host of 0 is treated like a missing one. A window that no longer exists is told but gives
    // exit code 0, whereas a missing host or display gives 1.
    const Case cases[] = {
        {"no host", {"/p"}, false, false, 1, "Quietly no preview window given"},
        {"host 0", {"/p", "0"}, false, false, 1, "Quietly no preview window given"},
        {"no such window", {"/p", "77"}, true, false, 0, "Quietly 77 is not a window to preview in"},
        {"no display", {"/p", "77"}, false, true, 1, "Quietly the preview needs an X display (is DISPLAY set?)"},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        test::NullSaverPlatform platform(folder.Path());
        platform.PreviewNoWindow = c.NoWindow;
        platform.PreviewFails = c.NoDisplay;
        EXPECT_EQ(StartSaver(c.Arguments, platform), c.ExitCode) << c.Name;
        // Asking an empty log for its last entry would be undefined, so the test stops first.
        ASSERT_FALSE(platform.Log.empty()) << c.Name;
        // Only the last entry is compared, since the attempt to open the preview may have been
        // logged before the message.
        EXPECT_EQ(platform.Log.back(), c.Told) << c.Name;
        EXPECT_EQ(std::count_if(platform.Log.begin(), platform.Log.end(),
                                [](const std::string& entry) { return entry.rfind("Paint", 0) == 0; }),
                  0)
            << c.Name;
    }
}

TEST(RunShow, StepsRunInTheirOrderAndNothingIsLeftBehind) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    // The scripted key press is what ends this show; it goes through the same input path as a real
    // key.
    platform.PrepareShow = [](test::NullShowPlatform& show) { show.Script.push_back({EventKind::KeyDown, 'A'}); };
    EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    // The audio device opens once the loading screen is up.
    EXPECT_TRUE(InOrder(platform.Log, {"SetVolume 55", "ShowLoadingScreen", "SoundInit",
                                       "CreateGLWindow Drellion 3D Screensaver", "ShowGLWindow", "MusicPlay track.mus",
                                       "ReleaseGL", "SoundStop all"}))
        << ::testing::PrintToString(platform.Log);
    // InOrder would pass over a gamma write, so its absence is counted separately.
    EXPECT_EQ(std::count(platform.Log.begin(), platform.Log.end(), "WriteGamma"), 0) << "gamma 100 leaves the ramp";
    ASSERT_EQ(platform.PlayedTracks.size(), 1u);
    EXPECT_EQ(platform.PlayedTracks[0].Path, folder.Path() / RunDirName(1000) / "track.mus") << "the run's own track";
    // The size comes from the platform's note of the played track, because the file itself is gone
    // once the show has ended.
    EXPECT_EQ(platform.PlayedTracks[0].Bytes, FindResource("TRACK", "MUS").size()) << "written whole before it plays";
    EXPECT_EQ(test::NamesIn(folder.Path()), std::vector<std::string>{});
}

TEST(RunShow, AStopWhileTheLoadingScreenGoesUpEndsTheShowBeforeTheTrackAndTheGLWindow) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    // The stop comes between the loading screen and the audio device, the earliest point at which
    // the show already has something on screen to take down.
    platform.PrepareShow = [](test::NullShowPlatform& show) { show.StopWhileLoadingScreen = true; };
    EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    // The closing steps run although no GL window was made and no sound started, so they have to
    // cope with a show that is only partly built.
    EXPECT_TRUE(InOrder(platform.Log, {"ShowLoadingScreen", "ReleaseGL", "SoundStop all"}))
        << ::testing::PrintToString(platform.Log);
    for (const char* skipped :
         {"SoundInit", "CreateGLWindow Drellion 3D Screensaver", "ShowGLWindow", "MusicPlay track.mus"}) {
        EXPECT_EQ(std::count(platform.Log.begin(), platform.Log.end(), skipped), 0) << skipped;
    }
    EXPECT_EQ(test::NamesIn(folder.Path()), std::vector<std::string>{});
}

TEST(RunShow, TheWholeShowRunsOnThePlatformClockWithItsFrameCap) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    platform.PrepareShow = [](test::NullShowPlatform& show) {
        show.VSync = false;  // the loop paces itself at 50 Hz: 5 ms of drawing, 15 ms of waiting
        show.RefreshHz = 50;
        show.FrameCostMs = 5;
        show.MaxFrames = 100;
        show.EventsAfterFrame = 0;
    };
    // The fake clock does not start at 0, so the duration is taken as a difference.
    const std::int64_t start = platform.FakeTime.NowMs();
    EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    // Each frame takes 5 ms of drawing and 15 ms of waiting, the 20 ms of a 50 Hz display, so 100
    // frames make 2000 ms. The match is exact: a start-up or closing step that moved the clock
    // would break it.
    EXPECT_EQ(platform.FakeTime.NowMs() - start, 100 * 20);
    EXPECT_EQ(test::NamesIn(folder.Path()), std::vector<std::string>{});
}

TEST(RunShow, MusicFollowsTheSettingsAndTheMode) {
    struct Case {
        std::vector<std::string> Arguments;
        std::string User;
        bool MusicFails;
        std::vector<std::string> Present, Absent;
    };
    // With music switched off the audio device still opens, but volume, track and the final stop
    // are all left out. Under /u the volume is set though no track plays, and the host is told
    // only after ReleaseGL, unless its number is 0. Music that fails to play still gets its stop.
    // A stored volume of 150 is brought down to 99.
    const Case cases[] = {
        {{"/s"}, "CheckBox_Music    .Checked=0\r\n", false, {"SoundInit"}, {"SetVolume 55", "MusicPlay track.mus", "SoundStop all"}},
        {{"/u", "77"}, "", false, {"SetFromSettingsPreview", "SetVolume 55", "SoundInit", "ReleaseGL", "NotifyHost 77", "SoundStop all"}, {"MusicPlay track.mus"}},
        {{"/u", "0"}, "", false, {"ReleaseGL"}, {"NotifyHost 0"}},
        {{"/s"}, "", true, {"SetVolume 55", "SoundStop all"}, {"MusicPlay track.mus"}},
        {{"/s"}, "TrackBar_Volume   .Position=150\r\n", false, {"SetVolume 99"}, {}},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        if (!c.User.empty()) WriteUserSettings(folder, c.User);
        test::NullSaverPlatform platform(folder.Path());
        platform.MusicFails = c.MusicFails;
        EXPECT_EQ(StartSaver(c.Arguments, platform), 0);
        EXPECT_TRUE(InOrder(platform.Log, c.Present)) << ::testing::PrintToString(platform.Log);
        // The steps that must be missing are counted one by one, because InOrder ignores entries
        // it was not asked for.
        for (const std::string& absent : c.Absent) {
            EXPECT_EQ(std::count(platform.Log.begin(), platform.Log.end(), absent), 0) << absent;
        }
    }
}

TEST(RunShow, WhenAnotherShowOnTheDeskPlaysTheMusicThisOneStaysSilent) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    // Stands for another show that already holds the desk's music. This run must skip its track
    // but still go through the whole show and the same closing steps.
    platform.DeskMusicTaken = true;
    EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    EXPECT_EQ(std::count(platform.Log.begin(), platform.Log.end(), "MusicPlay track.mus"), 0);
    EXPECT_TRUE(InOrder(platform.Log, {"ShowGLWindow", "ReleaseGL", "SoundStop all"}));
}

TEST(RunShow, TheShowIsOpenedForTheMonitorsTheSettingsOrTheHacksOptionChoose) {
    struct Case {
        const char* User;
        bool Hack;
        std::optional<MonitorMode> Option;
        MonitorMode Expected;
    };
    // A hack's command line is the whole truth: without the option it is the default, whatever
    // the saved file says.
    const Case cases[] = {
        {"", false, std::nullopt, MonitorMode::Primary},
        {"Monitors=all\r\n", false, std::nullopt, MonitorMode::All},
        {"", true, std::nullopt, MonitorMode::Primary},
        {"Monitors=all\r\n", true, std::nullopt, MonitorMode::Primary},
        {"Monitors=all\r\n", true, MonitorMode::Primary, MonitorMode::Primary},
        {"", true, MonitorMode::All, MonitorMode::All},
    };
    for (const Case& c : cases) {
        test::TempFolder folder;
        // An empty text means that no settings file is written at all, which is the case of a user
        // who never saved anything.
        if (*c.User) WriteUserSettings(folder, c.User);
        test::NullSaverPlatform platform(folder.Path());
        HackArguments hack;
        hack.Overrides.Monitors = c.Option;
        // Both ways in are driven by the same table. The hack's option is set in each row but
        // reaches only StartHackShow, so in the plain rows the settings file or the default
        // decides.
        EXPECT_EQ(c.Hack ? StartHackShow(hack, platform) : StartSaver({"/s"}, platform), 0);
        EXPECT_EQ(platform.ShowMonitors, c.Expected) << c.User << " / hack " << c.Hack << " / option " << c.Option.has_value();
    }
}

TEST(RunShow, AChangedGammaIsAppliedAndEachOutputsOwnRampGivenBack) {
    // The two outputs differ in ramp size, 256 against 1024 entries, and in value, so a ramp given
    // back to the wrong output or rebuilt at one common size would not compare equal.
    GammaRamps first, second;
    first.Red = first.Green = first.Blue = GammaChannel(256, 4242);
    second.Red = second.Green = second.Blue = GammaChannel(1024, 777);
    const OutputRamps own = {{"crtc-1", first}, {"crtc-2", second}};
    test::TempFolder folder;
    WriteUserSettings(folder, "TrackBar_Gamma    .Position=150\r\n");
    test::NullSaverPlatform platform(folder.Path());
    platform.Display.Ramps = own;
    platform.PrepareShow = [&](test::NullShowPlatform& show) {
        show.Script.push_back({EventKind::ButtonDown});
        show.EventsAfterFrame = 2;
    };
    EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    // The watchdog must run before the first ramp is changed. With the count of exactly 2 below,
    // this order also proves that no write came ahead of it.
    EXPECT_TRUE(InOrder(platform.Log, {"ShowGLWindow", "StartGammaWatchdog", "WriteGamma", "WriteGamma", "ReleaseGL"}))
        << ::testing::PrintToString(platform.Log);
    // One write applies the gamma and one gives the ramps back. A write covers both outputs, so
    // the count is the same as with a single one.
    EXPECT_EQ(std::count(platform.Log.begin(), platform.Log.end(), "WriteGamma"), 2);
    EXPECT_EQ(platform.Display.Ramps, own);
    EXPECT_TRUE(platform.Display.WatchdogNotes.ends_with("done\n")) << "the watchdog is told the show is done";
    // The shared record must be empty again, so that nothing of this show's ramps is left noted in
    // it after they were given back.
    EXPECT_EQ(platform.Display.SharedRecord, "");
}

TEST(RunShow, ADisplayWithoutRampsIsLeftAlone) {
    test::TempFolder folder;
    WriteUserSettings(folder, "TrackBar_Gamma    .Position=150\r\n");
    test::NullSaverPlatform platform(folder.Path());
    // Gamma 150 is asked for, but no ramps were put on the display. With nothing to give back
    // later, nothing is written and no watchdog is started.
    EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    EXPECT_EQ(std::count(platform.Log.begin(), platform.Log.end(), "WriteGamma"), 0);
    EXPECT_EQ(std::count(platform.Log.begin(), platform.Log.end(), "StartGammaWatchdog"), 0);
}

TEST(RunShow, AShowThatCannotStartSaysSoAndCleansUp) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    // The show fails to open after the run's folder was made, so this path has to remove the
    // folder and its text files itself and still return 1.
    platform.ShowFails = true;
    EXPECT_EQ(StartSaver({"/s"}, platform), 1);
    EXPECT_TRUE(InOrder(platform.Log, {"Error cannot open the X display (DISPLAY is not set)", "SoundStop all"}))
        << ::testing::PrintToString(platform.Log);
    EXPECT_EQ(std::count(platform.Log.begin(), platform.Log.end(), "SoundInit"), 0) << "no device opened for nothing";
    EXPECT_EQ(test::NamesIn(folder.Path()), std::vector<std::string>{});
}

TEST(RunShow, ASessionEndGivesTheDisplaysRampBackAtOnceThenEndsTheShowNormally) {
    GammaRamps own;
    own.Red = own.Green = own.Blue = GammaChannel(256, 1234);
    test::TempFolder folder;
    WriteUserSettings(folder, "TrackBar_Gamma    .Position=60\r\n");
    test::NullSaverPlatform platform(folder.Path());
    platform.Display.Ramps = {{"crtc-1", own}};
    // The session end comes in the middle of the show, while the changed gamma is on the display.
    platform.PrepareShow = [](test::NullShowPlatform& show) { show.SessionEndsAfterFrame = 5; };
    EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    // Applied, given back by the session end itself, and not written again afterwards.
    EXPECT_TRUE(InOrder(platform.Log, {"WriteGamma", "SessionEnds", "WriteGamma", "ReleaseGL", "SoundStop all"}))
        << ::testing::PrintToString(platform.Log);
    // The first write applies gamma 60 and the second is the session end's own. A third would mean
    // that the normal end, which still follows, gave the ramps back again.
    EXPECT_EQ(std::count(platform.Log.begin(), platform.Log.end(), "WriteGamma"), 2);
    EXPECT_EQ(platform.Display.Ramps, (OutputRamps{{"crtc-1", own}}));
    EXPECT_EQ(test::NamesIn(folder.Path()), std::vector<std::string>{UserSettingsFileName}) << "only the user's own file stays";
}

TEST(RunShow, ATrackThatCannotBeWrittenIsNamedAndTheShowRunsWithoutMusic) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    // The path is known before the run because it depends only on the process number and the
    // machine.
    const std::filesystem::path track = folder.Path() / RunDirName(1000) / "track.mus";
    // Something stands at the track's name in the run's folder when the show opens: the track is
    // made only where nothing is, so the write fails (also for root).
    platform.PrepareShow = [&](test::NullShowPlatform&) { std::filesystem::create_directories(track / "blocker"); };
    EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    // A track that cannot be written is a quiet warning, not an error: the show goes on to its
    // normal end and the exit code stays 0.
    EXPECT_TRUE(InOrder(platform.Log, {"Quietly cannot write " + track.string(), "ReleaseGL"}))
        << ::testing::PrintToString(platform.Log);
    EXPECT_EQ(std::count(platform.Log.begin(), platform.Log.end(), "MusicPlay track.mus"), 0);
    EXPECT_EQ(test::NamesIn(folder.Path() / RunDirName(1000)), std::vector<std::string>{"track.mus"})
        << "the run's own files are gone; what it did not make stays, and the folder with it";
    // The clean-up must not delete by name with everything below it: here the track's name belongs
    // to a folder that the run did not make.
    EXPECT_TRUE(std::filesystem::is_directory(track / "blocker"));
}

#ifndef _WIN32
TEST(RunShow, ATrackThatDoesNotFitOnTheDiskLeavesNothingBehind) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    {
        // The limit is 65536 bytes and holds only inside this block, so the checks after it work
        // on a folder that can be written again.
        test::FailingWrites full(folder.Path(), 64 * 1024);  // the text files fit, the track does not
        EXPECT_EQ(StartSaver({"/s"}, platform), 0);
    }
    EXPECT_TRUE(InOrder(platform.Log,
                        {"Quietly cannot write " + (folder.Path() / RunDirName(1000) / "track.mus").string(), "ReleaseGL"}))
        << ::testing::PrintToString(platform.Log);
    EXPECT_TRUE(platform.PlayedTracks.empty());
    // Unlike the blocked name above, this track was begun by the run itself, so the part already
    // written has to be removed, or the folder could not go either.
    EXPECT_EQ(test::NamesIn(folder.Path()), std::vector<std::string>{}) << "no half track, no folder";
}
#endif

TEST(TwoRuns, AShowDuringTheDialogLeavesTheDialogsFilesAlone) {
    // The dialog's Preview runs the show in a second process while the dialog stays open.
    test::TempFolder folder;
    test::NullSaverPlatform dialog(folder.Path());
    test::NullSaverPlatform show(folder.Path());
    show.OwnPid = 2000;
    // Each platform must report the other's process as running. Otherwise the show's start would
    // take the dialog's folder for that of a gone run and remove it.
    show.RunningPids = {1000};
    dialog.RunningPids = {2000};
    std::vector<std::string> whileBothRun;
    std::string nameAfterTheShow;
    // The show runs to its end inside the dialog's callback, so the two runs overlap at a fixed
    // point without a second process or any timing.
    dialog.DuringDialog = [&](const SaverPaths& paths) {
        show.PrepareShow = [&](test::NullShowPlatform& running) {
            running.AfterFrame = [&](int frame) {
                // One frame is enough: by then the show has made its folder, and the dialog's is
                // still there.
                if (frame == 1) whileBothRun = test::NamesIn(folder.Path());
            };
        };
        EXPECT_EQ(StartSaver({"/u", "77"}, show), 0);
        EXPECT_TRUE(std::filesystem::exists(paths.SettingsTxtPath));
        // Read after the show has ended, so both its start and its clean-up have had their chance
        // to harm the dialog's files.
        nameAfterTheShow = ReadTextValues(paths).SaverName;  // what the About box reads
    };
    EXPECT_EQ(StartSaver({"/c"}, dialog), 0);
    EXPECT_EQ(whileBothRun, (std::vector<std::string>{RunDirName(1000), RunDirName(2000)}));
    EXPECT_EQ(nameAfterTheShow, "Drellion 3D Screensaver") << "the show took none of the dialog's files";
    EXPECT_EQ(test::NamesIn(folder.Path()), std::vector<std::string>{});
}

TEST(TwoRuns, ASecondShowNeitherRewritesNorRemovesTheTrackTheFirstPlays) {
    test::TempFolder folder;
    test::NullSaverPlatform first(folder.Path());
    test::NullSaverPlatform second(folder.Path());
    second.OwnPid = 2000;
    second.RunningPids = {1000};
    first.RunningPids = {2000};
    const std::filesystem::path firstTrack = folder.Path() / RunDirName(1000) / "track.mus";
    // Optional, because a read can find no file. That keeps a missing track apart from an empty
    // one.
    std::optional<std::string> before, after;
    std::vector<std::string> firstFilesAfter;
    first.PrepareShow = [&](test::NullShowPlatform& running) {
        running.AfterFrame = [&](int frame) {
            // Without this return the second show would be started again after every frame of the
            // first.
            if (frame != 2) return;  // the first show plays its track by now
            before = ReadWholeFile(firstTrack);
            EXPECT_EQ(StartSaver({"/s"}, second), 0);
            after = ReadWholeFile(firstTrack);
            firstFilesAfter = test::NamesIn(folder.Path() / RunDirName(1000));
        };
    };
    EXPECT_EQ(StartSaver({"/s"}, first), 0);
    // Checked before the size is taken, as there is nothing to look into if the first read failed.
    ASSERT_TRUE(before.has_value());
    EXPECT_EQ(before->size(), FindResource("TRACK", "MUS").size());
    // Compared inside EXPECT_TRUE so that a failure does not print both tracks in full.
    EXPECT_TRUE(after == before) << "the second show's start and end left the first one's track as it was";
    // Listed while the first show still runs: its two text files must have survived the second
    // show as well as its track.
    EXPECT_EQ(firstFilesAfter, (std::vector<std::string>{"settings.txt", "text.txt", "track.mus"}));
    ASSERT_EQ(first.PlayedTracks.size(), 1u);
    ASSERT_EQ(second.PlayedTracks.size(), 1u);
    EXPECT_EQ(first.PlayedTracks[0].Path, firstTrack);
    EXPECT_EQ(second.PlayedTracks[0].Path, folder.Path() / RunDirName(2000) / "track.mus");
    EXPECT_EQ(test::NamesIn(folder.Path()), std::vector<std::string>{});
}

TEST(RunShow, HackOverridesApplyToTheRun) {
    test::TempFolder folder;
    test::NullSaverPlatform platform(folder.Path());
    // The display needs ramps of its own here, or the gamma override would be skipped and no write
    // could show that it arrived.
    platform.Display.Ramps = {{"crtc-1", BuildGammaRamps(1.0, 256)}};
    HackArguments hack;
    hack.Overrides.Volume = 80;
    hack.Overrides.Gamma = 30;
    EXPECT_EQ(StartHackShow(hack, platform), 0);
    // The volume is set before the audio device opens, and the two writes are the override's gamma
    // and the return of the display's own ramps.
    EXPECT_TRUE(InOrder(platform.Log, {"SetVolume 80", "SoundInit", "WriteGamma", "WriteGamma", "ReleaseGL"}));
    EXPECT_EQ(test::NamesIn(folder.Path()), std::vector<std::string>{});

    // The saved file is not read: music off, another volume, a broken gamma and a second clock
    // format there change nothing and are not even warned of; the run has the defaults.
    test::TempFolder stored;
    WriteUserSettings(stored, "CheckBox_Music    .Checked=0\r\nTrackBar_Volume   .Position=23\r\n"
                              "TrackBar_Gamma    .Position=999\r\nRadioButton_24    .Checked=1\r\n");
    // This run and the next use the same stored file, so the difference in their logs comes from
    // the way in alone.
    test::NullSaverPlatform defaults(stored.Path());
    EXPECT_EQ(StartHackShow(HackArguments{}, defaults), 0);
    EXPECT_TRUE(InOrder(defaults.Log, {"SetVolume 55", "SoundInit", "MusicPlay track.mus", "SoundStop all"}));
    // Both kinds of entry are counted at once: a gamma write would mean the stored value was used,
    // a quiet message that it was at least read.
    EXPECT_EQ(std::count_if(defaults.Log.begin(), defaults.Log.end(),
                            [](const std::string& entry) { return entry.rfind("WriteGamma", 0) == 0 ||
                                                                  entry.rfind("Quietly", 0) == 0; }),
              0);

    // The same file in the saver's own mode: its values apply, each bad one told once.
    test::NullSaverPlatform own(stored.Path());
    EXPECT_EQ(StartSaver({"/s"}, own), 0);
    EXPECT_EQ(std::count(own.Log.begin(), own.Log.end(), "MusicPlay track.mus"), 0);
    // Searched for anywhere in the entry, since other text comes before it. A gamma of 999 is
    // brought to the upper end, 150, and the count of 1 makes sure that the warning is not
    // repeated if the value is looked at again.
    EXPECT_EQ(std::count_if(own.Log.begin(), own.Log.end(),
                            [](const std::string& entry) { return entry.find("Position=999 is outside 30 to 150; "
                                                                             "using 150") != std::string::npos; }),
              1);
}

}  // namespace
}  // namespace drellion
