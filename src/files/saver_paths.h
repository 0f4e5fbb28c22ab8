// Where the saver keeps its files: the per-user data folder and the files in it.
#pragma once

#include <filesystem>
#include <string>

namespace drellion {

// Name of the user settings file in the data folder.
inline constexpr const char* UserSettingsFileName = "Hollowvane-2007.set";

// Where text.txt keeps the display name.
inline constexpr const char* TextGlobalSection = "GLOBAL_PARAMS";
inline constexpr const char* SaverNameKey = "SCR_NAME";
// Section of settings.txt holding the defaults and the home-page address, and the address's key.
inline constexpr const char* DefaultsSection = "Settings_DEFAULT_PARAMS_URL_Section";
inline constexpr const char* WebSiteUrlKey = "main_web_site_url";

// The data folder and the files the saver reads and writes there.
struct SaverPaths {
    std::filesystem::path DataDir;
    std::filesystem::path RunDir;            // where the run extracts its files: its own folder
                                             // inside DataDir, or DataDir itself
    std::filesystem::path UserSettingsPath;  // the user's settings, in DataDir
    std::filesystem::path SettingsTxtPath;   // extracted defaults and home-page address
    std::filesystem::path TextTxtPath;       // extracted display name and captions
    std::filesystem::path TrackPath;         // the music written out for the show

    // The paths of the files inside `dataDir`, the extracted ones too.
    static SaverPaths In(const std::filesystem::path& dataDir);
    // The user's settings inside `dataDir`, the extracted files inside `runDir`.
    static SaverPaths In(const std::filesystem::path& dataDir, const std::filesystem::path& runDir);
};

// The texts read once at start-up from the extracted files (empty when missing).
struct TextValues {
    std::string SaverName;
    std::string WebSiteUrl;
};

}  // namespace drellion
