// Start-up and mode dispatch.
#include "shell/start_saver.h"

#include <fstream>
#include <stdexcept>

#include "resources/find_resource.h"
#include "settings/ini_file.h"
#include "settings/settings_table.h"
#include "shell/command_line.h"
#include "shell/show_session.h"

namespace drellion {
namespace {

// Writes resource `name` of type TXT byte for byte to `path`.
void ExtractText(const char* name, const std::filesystem::path& path) {
    const auto bytes = FindResource(name, "TXT");
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}

// The data folder and its paths, or the error reported and nothing.
std::optional<SaverPaths> OpenDataFolder(SaverPlatform& platform) {
    try {
        return SaverPaths::In(platform.DataDir());
    } catch (const std::exception& error) {
        platform.ReportError(error.what());
        return std::nullopt;
    }
}

// Removes the two extracted text files; missing files are no error.
void RemoveTextFiles(const SaverPaths& paths) {
    std::error_code ignored;
    std::filesystem::remove(paths.SettingsTxtPath, ignored);
    std::filesystem::remove(paths.TextTxtPath, ignored);
}

}  // namespace

void ExtractTextFiles(const SaverPaths& paths) {
    try {
        ExtractText("Settings_txt", paths.SettingsTxtPath);
        ExtractText("Text_txt", paths.TextTxtPath);
    } catch (...) {
        RemoveTextFiles(paths);
        throw;
    }
}

TextValues ReadTextValues(const SaverPaths& paths) {
    TextValues values;
    values.SaverName = IniFile(paths.TextTxtPath).ReadString("GLOBAL_PARAMS", "SCR_NAME", "");
    values.WebSiteUrl = IniFile(paths.SettingsTxtPath).ReadString(DefaultsSection, "main_web_site_url", "");
    return values;
}

int StartSaver(const std::vector<std::string>& arguments, SaverPlatform& platform) {
    const auto paths = OpenDataFolder(platform);
    if (!paths) return 1;
    CommandLine line;
    try {
        line = ParseCommandLine(arguments);
    } catch (const CommandLineError& error) {
        platform.ReportError(error.what());
        return 1;
    }
    if (line.SaverMode != ModePreview) {
        try {
            ExtractTextFiles(*paths);
        } catch (const std::exception& error) {
            platform.ReportError(error.what());
            return 1;
        }
    }
    const TextValues texts = ReadTextValues(*paths);
    if (line.SaverMode == ModeFirstLaunch) {
        line.SaverMode = ModeSettings;
        std::error_code ignored;
        std::filesystem::remove(paths->UserSettingsPath, ignored);
    }
    if (line.SaverMode == ModePasswordChange) return platform.ChangePassword(line.HostWindow);
    if (line.SaverMode == ModePreview) return platform.RunPreview(line.HostWindow);
    if (line.SaverMode == ModeSettings) {
        const int code = platform.RunSettingsDialog(*paths, texts);
        // The dialog removes the text files when it closes; one that could not open never did.
        if (code != 0) RemoveTextFiles(*paths);
        return code;
    }
    ShowLaunch launch;
    launch.Paths = *paths;
    launch.Texts = texts;
    launch.FromSettingsPreview = line.SaverMode == ModeFromSettingsPreview;
    launch.HostWindow = line.HostWindow;
    return RunShow(launch, platform);
}

int StartHackShow(const HackArguments& hack, SaverPlatform& platform) {
    const auto paths = OpenDataFolder(platform);
    if (!paths) return 1;
    try {
        ExtractTextFiles(*paths);
    } catch (const std::exception& error) {
        platform.ReportError(error.what());
        return 1;
    }
    ShowLaunch launch;
    launch.Paths = *paths;
    launch.Texts = ReadTextValues(*paths);
    launch.Overrides = hack.Overrides;
    return RunShow(launch, platform);
}

}  // namespace drellion
