// drellion-settings.exe: opens the settings dialog of the drellion.scr beside it. The Start
// menu's shortcut points here because Explorer starts a shortcut to a .scr through the .scr
// file type, whose command is "%1" /S: it would start the show and drop the shortcut's /c.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = 0;
    while ((length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()))) == path.size()) {
        path.resize(path.size() * 2);
    }
    if (length == 0) return 1;
    path.resize(length);
    path.erase(path.find_last_of(L'\\') + 1);
    const std::wstring saver = path + L"drellion.scr";
    std::wstring command = L"\"" + saver + L"\" /c";

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(saver.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, path.c_str(), &startup,
                        &process)) {
        MessageBoxW(nullptr, (L"Cannot start " + saver).c_str(), L"Drellion 3D Screensaver", MB_ICONERROR);
        return 1;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return 0;
}
