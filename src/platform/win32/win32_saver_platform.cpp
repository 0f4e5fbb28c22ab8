// The Windows entry points of the saver's modes.
#include "platform/win32/win32_saver_platform.h"

#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cwctype>
#include <string>
#include <string_view>
#include <vector>

#include "music/create_music_player.h"
#include "platform/win32/win32_gamma.h"
#include "platform/win32/win32_gamma_watchdog.h"
#include "platform/win32/win32_settings_dialog.h"
#include "platform/win32/win32_show.h"
#include "platform/win32/win32_text.h"
#include "settings/settings_table.h"

namespace drellion {
namespace {

// The user a process runs as; empty when it may not be asked.
std::vector<unsigned char> ProcessUser(HANDLE process) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(process, TOKEN_QUERY, &token)) return {};
    std::vector<unsigned char> user(256);
    DWORD size = 0;
    const bool known = GetTokenInformation(token, TokenUser, user.data(), static_cast<DWORD>(user.size()), &size);
    CloseHandle(token);
    if (!known) return {};
    const PSID sid = reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid;
    const auto* bytes = static_cast<const unsigned char*>(sid);
    return std::vector<unsigned char>(bytes, bytes + GetLengthSid(sid));
}

// Whether `process` runs as the user this process runs as.
bool OwnedByThisUser(HANDLE process) {
    const std::vector<unsigned char> theirs = ProcessUser(process);
    return !theirs.empty() && theirs == ProcessUser(GetCurrentProcess());
}

// A 64-bit FNV-1a hash of a program's path, letters folded to lower case.
std::uint64_t ProgramHash(std::wstring_view path) {
    std::uint64_t hash = 14695981039346656037ull;
    for (wchar_t letter : path) {
        hash = (hash ^ static_cast<std::uint64_t>(towlower(letter))) * 1099511628211ull;
    }
    return hash;
}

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
    return ReadStandardInput(MaxWatchdogNoteBytes);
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

RunMachine Win32SaverPlatform::ThisMachine() {
    // The boot is told by when it began: now less the time since, to ten minutes (a drift of
    // the clock at a boundary makes this boot's runs look another's: left alone for a day).
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    const unsigned long long nowTicks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    const unsigned long long bootTicks = nowTicks - GetTickCount64() * 10000ULL;
    char boot[24];
    std::snprintf(boot, sizeof boot, "%llx", bootTicks / (600ULL * 10000000ULL));
    char host[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD hostLength = sizeof host;
    if (!GetComputerNameA(host, &hostLength)) host[0] = '\0';
    return MakeRunMachine(boot, host);
}

bool Win32SaverPlatform::ProcessRunning(std::int64_t pid) {
    if (pid <= 0 || pid > 0xffffffffLL) return false;  // a wider id would be cut to another's
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;  // gone, unless it is not ours to open
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

std::string Win32SaverPlatform::ProcessStamp(std::int64_t pid) {
    if (pid <= 0 || pid > 0xffffffffLL) return {};
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    if (!process) return {};
    std::string stamp;
    FILETIME created{}, exited{}, kernel{}, user{};
    wchar_t image[1024] = {};
    DWORD imageLength = 1024;
    if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT && OwnedByThisUser(process) &&
        GetProcessTimes(process, &created, &exited, &kernel, &user) &&
        QueryFullProcessImageNameW(process, 0, image, &imageLength)) {
        char text[48];
        std::snprintf(text, sizeof text, "%08lx%08lx-%016llx", created.dwHighDateTime, created.dwLowDateTime,
                      static_cast<unsigned long long>(ProgramHash(std::wstring_view(image, imageLength))));
        stamp = text;
    }
    CloseHandle(process);
    return stamp;
}

}  // namespace drellion
