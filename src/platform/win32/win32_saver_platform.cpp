// The Windows entry points of the saver's modes.
#include "platform/win32/win32_saver_platform.h"

#include <windows.h>
#include <shlobj.h>

#include <stdexcept>
#include <string>

#include "platform/win32/win32_settings_dialog.h"
#include "platform/win32/win32_show_platform.h"
#include "settings/settings_table.h"

namespace drellion {
namespace {

// The user's roaming application-data folder.
std::filesystem::path RoamingAppData() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        throw std::runtime_error("cannot find the application-data folder (%APPDATA%)");
    }
    return std::filesystem::path(folder);
}

// The Windows directory, where older installs kept their settings; empty when unknown.
std::filesystem::path WindowsDirectory() {
    char folder[MAX_PATH] = {};
    const UINT length = GetWindowsDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    return std::filesystem::path(std::string(folder, length));
}

// The signature of the system's password-change entry in MPR.DLL.
using PwdChangePasswordProc = DWORD(WINAPI*)(LPCSTR, HWND, DWORD, LPVOID);

}  // namespace

bool AdoptLegacySettings(const std::filesystem::path& legacyFolder, const std::filesystem::path& dataDir) {
    if (legacyFolder.empty()) return false;
    std::error_code error;
    const std::filesystem::path own = dataDir / UserSettingsFileName;
    const std::filesystem::path legacy = legacyFolder / UserSettingsFileName;
    if (std::filesystem::exists(own, error) || !std::filesystem::is_regular_file(legacy, error)) return false;
    return std::filesystem::copy_file(legacy, own, error) && !error;
}

std::filesystem::path Win32SaverPlatform::DataDir() {
    const std::filesystem::path folder = RoamingAppData() / "Drellion";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        throw std::runtime_error("cannot create the data folder " + folder.string() +
                                 (error ? ": " + error.message() : ""));
    }
    AdoptLegacySettings(WindowsDirectory(), folder);
    return folder;
}

int Win32SaverPlatform::RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) {
    return RunWin32SettingsDialog(paths, texts);
}

int Win32SaverPlatform::RunPreview(std::int64_t hostWindow) {
    return RunWin32Preview(hostWindow);
}

int Win32SaverPlatform::ChangePassword(std::int64_t hostWindow) {
    HMODULE library = LoadLibraryA("MPR.DLL");
    if (reinterpret_cast<std::uintptr_t>(library) <= 32) return 0;
    auto change = reinterpret_cast<PwdChangePasswordProc>(
        reinterpret_cast<void*>(GetProcAddress(library, "PwdChangePasswordA")));
    if (change) change("SCRSAVE", reinterpret_cast<HWND>(static_cast<std::intptr_t>(hostWindow)), 0, nullptr);
    FreeLibrary(library);
    return 0;
}

std::unique_ptr<ShowPlatform> Win32SaverPlatform::OpenShow() {
    return std::make_unique<Win32ShowPlatform>();
}

std::unique_ptr<MusicPlayer> Win32SaverPlatform::OpenMusic() {
    return CreateMusicPlayer();
}

void Win32SaverPlatform::ReportError(const std::string& message) {
    MessageBoxA(nullptr, message.c_str(), "Error", MB_OK | MB_ICONERROR);
}

}  // namespace drellion
