// Reading the dialog's starting values and writing all eight settings in one atomic step.
#include "settings/user_settings_file.h"

#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "settings/ini_file.h"

namespace drellion {
namespace {

// The bytes of a file, or nothing when it cannot be read.
std::string ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

// Replaces `path` with `bytes` through a temporary file beside it and a rename.
void ReplaceFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::path temporary = path;
    temporary += ".new";
    std::error_code ignored;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out.is_open()) throw IniWriteError(path);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, ignored);
            throw IniWriteError(path);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, ignored);
        throw IniWriteError(path);
    }
}

}  // namespace

SettingValues ReadDialogSettings(const std::filesystem::path& settingsTxt, const std::filesystem::path& userFile) {
    const SettingValues defaults = ReadDefaultSettings(settingsTxt);
    const IniFile user(userFile);
    SettingValues values{};
    for (const SettingDefinition& setting : SettingsTable()) {
        const int fallback = ValueOf(defaults, setting.Id);
        ValueOf(values, setting.Id) =
            setting.Kind == SettingKind::Position
                ? user.ReadInteger(UserSettingsSection, UserKey(setting), fallback)
                : (user.ReadBool(UserSettingsSection, UserKey(setting), fallback != 0) ? 1 : 0);
    }
    return values;
}

void WriteUserSettings(const std::filesystem::path& userFile, const SettingValues& values) {
    std::string text = ReadWholeFile(userFile);
    for (const SettingDefinition& setting : SettingsTable()) {
        text = SetIniValue(text, UserSettingsSection, UserKey(setting), std::to_string(ValueOf(values, setting.Id)));
    }
    ReplaceFile(userFile, text);
}

}  // namespace drellion
