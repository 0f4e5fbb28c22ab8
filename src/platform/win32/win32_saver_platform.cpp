// The Windows entry points of the saver's modes.
#include "platform/win32/win32_saver_platform.h"

#include <windows.h>
#include <shlobj.h>

#include <string>

#include "music/create_music_player.h"
#include "platform/win32/win32_gamma.h"
#include "platform/win32/win32_gamma_watchdog.h"
#include "platform/win32/win32_settings_dialog.h"
#include "platform/win32/win32_show.h"
#include "platform/win32/win32_text.h"
#include "settings/settings_table.h"

namespace drellion {
namespace {

// The user's roaming application-data folder.
std::filesystem::path RoamingAppData() {
    wchar_t folder[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, folder))) {
        throw SaverError(MessageId::NoAppDataFolder);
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

std::filesystem::path Win32SaverPlatform::DataDir() {
    return RoamingAppData() / "Drellion";
}

std::filesystem::path Win32SaverPlatform::LegacyDataDir() {
    return WindowsDirectory();
}

int Win32SaverPlatform::RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) {
    return RunWin32SettingsDialog(paths, texts, *this);
}

std::unique_ptr<PreviewPlatform> Win32SaverPlatform::OpenPreview(std::int64_t hostWindow, const RgbPicture& picture) {
    return OpenWin32Preview(hostWindow, picture);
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

std::unique_ptr<ShowPlatform> Win32SaverPlatform::OpenShow(MonitorMode monitors) {
    return std::make_unique<Win32ShowPlatform>(monitors);
}

std::unique_ptr<MusicPlayer> Win32SaverPlatform::OpenMusic() {
    return CreateMusicPlayer();
}

void Win32SaverPlatform::ReportError(const std::string& message) {
    // Wide text: a path in the message may hold any character.
    MessageBoxW(nullptr, WideFromUtf8(message).c_str(), WideFromUtf8(ErrorCaption).c_str(), MB_OK | MB_ICONERROR);
}

void Win32SaverPlatform::ReportQuietly(const std::string&) {
    // The preview runs inside the display settings and a Windows program has no error output:
    // nobody would read the note, so none is made, as before.
}

std::unique_ptr<DisplayGamma> Win32SaverPlatform::OpenDisplayGamma(const std::string&) {
    return std::make_unique<Win32DisplayGamma>();
}

std::string Win32SaverPlatform::ReadUntilShowEnds() {
    return ReadStandardInputToEnd();
}

bool Win32SaverPlatform::ClaimDeskMusic() {
    // A mutex of the session: the first show keeps its handle (and the mutex) until its process
    // ends; the others find it there.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, L"Local\\DrellionDeskMusic");
    if (!mutex) return true;
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return false;
    }
    return true;
}

std::int64_t Win32SaverPlatform::ProcessId() { return GetCurrentProcessId(); }

bool Win32SaverPlatform::ProcessRunning(std::int64_t pid) {
    if (pid <= 0) return false;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // gone, unless it is not ours to open
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

}  // namespace drellion
