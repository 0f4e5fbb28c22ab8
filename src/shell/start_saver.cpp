// Start-up and mode dispatch.
#include "shell/start_saver.h"

#include <optional>

#include "files/data_folder.h"
#include "files/run_folder.h"
#include "resources/find_resource.h"
#include "settings/ini_file.h"
#include "shell/command_line.h"
#include "shell/gamma_watchdog_mode.h"
#include "shell/preview_session.h"
#include "shell/show_session.h"

namespace drellion {
namespace {

// The data folder and its paths, or the error reported and nothing.
std::optional<SaverPaths> OpenPlatformDataFolder(SaverPlatform& platform) {
    try {
        return OpenDataFolder(platform.DataDir(), platform.LegacyDataDir());
    } catch (const std::exception& error) {
        platform.ReportError(error.what());
        return std::nullopt;
    }
}

// The text files written, or the error reported and false.
bool ExtractTextFiles(const SaverPaths& paths, ExtractedFiles& files, SaverPlatform& platform) {
    try {
        ExtractTextFiles(paths, files);
        return true;
    } catch (const SaverError& error) {
        platform.ReportError(error.what());
        return false;
    }
}

// A user settings file too large to read is ignored (its defaults apply): says so once.
void WarnOfTooLargeSettings(const SaverPaths& paths, SaverPlatform& platform) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(paths.UserSettingsPath, error)) return;
    const std::uintmax_t size = std::filesystem::file_size(paths.UserSettingsPath, error);
    if (!error && size > MaxIniFileBytes) {
        platform.ReportQuietly(MessageText(MessageId::SettingsTooLarge,
                                           {paths.UserSettingsPath.string(), std::to_string(MaxIniFileBytes)}));
    }
}

// Writes resource `name` of type TXT byte for byte to `path`, into `files`.
void ExtractText(const char* name, const std::filesystem::path& path, ExtractedFiles& files) {
    if (!files.Write(path, FindResource(name, "TXT"))) throw SaverError(MessageId::FileNotWritten, {path.string()});
}

// Removes what runs whose process is gone left in the data folder.
void RemoveLeftovers(const SaverPaths& data, SaverPlatform& platform) {
    RemoveLeftoverRuns(data.DataDir, platform.ProcessId(), platform.ThisMachine(),
                       [&platform](std::int64_t pid) { return platform.ProcessRunning(pid); });
}

// Begins a run that extracts into its own folder: the leftovers of gone runs removed, the
// run's folder made (in the charge of `files`) with the text files in it, a too-large
// settings file warned of. The run's paths, or nothing once the error is reported.
std::optional<SaverPaths> BeginOwnRun(const SaverPaths& data, SaverPlatform& platform, ExtractedFiles& files) {
    RemoveLeftovers(data, platform);
    SaverPaths paths;
    try {
        RunFolder folder = MakeRunFolder(data.DataDir, platform.ProcessId(), platform.ThisMachine());
        paths = SaverPaths::In(data.DataDir, folder.Path);
        files.UseRunFolder(std::move(folder));
    } catch (const SaverError& error) {
        platform.ReportError(error.what());
        return std::nullopt;
    }
    if (!ExtractTextFiles(paths, files, platform)) return std::nullopt;
    WarnOfTooLargeSettings(paths, platform);
    return paths;
}

// The password change: its text files go into the data folder itself and stay there, as they
// always did.
int RunPasswordChange(const SaverPaths& data, std::int64_t hostWindow, SaverPlatform& platform) {
    RemoveLeftovers(data, platform);
    ExtractedFiles files;
    if (!ExtractTextFiles(data, files, platform)) return 1;
    WarnOfTooLargeSettings(data, platform);
    files.Keep();
    return platform.ChangePassword(hostWindow);
}

}  // namespace

void ExtractTextFiles(const SaverPaths& paths, ExtractedFiles& files) {
    try {
        ExtractText("Settings_txt", paths.SettingsTxtPath, files);
        ExtractText("Text_txt", paths.TextTxtPath, files);
    } catch (...) {
        files.RemoveAll();
        throw;
    }
}

TextValues ReadTextValues(const SaverPaths& paths) {
    TextValues values;
    values.SaverName = IniFile(paths.TextTxtPath).ReadString(TextGlobalSection, SaverNameKey, "");
    values.WebSiteUrl = IniFile(paths.SettingsTxtPath).ReadString(DefaultsSection, WebSiteUrlKey, "");
    return values;
}

int StartSaver(const std::vector<std::string>& arguments, SaverPlatform& platform) {
    if (IsGammaWatchdogLaunch(arguments)) return RunGammaWatchdog(arguments, platform);
    const auto data = OpenPlatformDataFolder(platform);
    if (!data) return 1;
    CommandLine line;
    try {
        line = ParseCommandLine(arguments);
    } catch (const CommandLineError& error) {
        platform.ReportError(error.what());
        return 1;
    }
    if (line.SaverMode == ModePreview) return RunPreview(line.HostWindow, platform);
    if (line.SaverMode == ModePasswordChange) return RunPasswordChange(*data, line.HostWindow, platform);

    // Every other mode works with the text files in its own folder, and leaves none behind.
    ExtractedFiles files;
    const auto paths = BeginOwnRun(*data, platform, files);
    if (!paths) return 1;
    const TextValues texts = ReadTextValues(*paths);
    if (line.SaverMode == ModeFirstLaunch) {
        line.SaverMode = ModeSettings;
        std::error_code ignored;
        std::filesystem::remove(paths->UserSettingsPath, ignored);
    }
    if (line.SaverMode == ModeSettings) {
        try {
            return platform.RunSettingsDialog(*paths, texts);
        } catch (const SaverError& error) {
            platform.ReportError(error.what());  // the dialog could not open
            return 1;
        }
    }
    ShowLaunch launch;
    launch.Paths = *paths;
    launch.Texts = texts;
    launch.FromSettingsPreview = line.SaverMode == ModeFromSettingsPreview;
    launch.HostWindow = line.HostWindow;
    return RunShow(launch, platform, files);
}

int StartHackShow(const HackArguments& hack, SaverPlatform& platform) {
    const auto data = OpenPlatformDataFolder(platform);
    if (!data) return 1;
    ExtractedFiles files;
    const auto paths = BeginOwnRun(*data, platform, files);
    if (!paths) return 1;
    ShowLaunch launch;
    launch.Paths = *paths;
    launch.Texts = ReadTextValues(*paths);
    launch.HackCommandLine = true;
    launch.Overrides = hack.Overrides;
    return RunShow(launch, platform, files);
}

}  // namespace drellion
