// Entry point of drellion.scr: the screen-saver command line in UTF-8, handed to the core.
#include <windows.h>
#include <shellapi.h>

#include <exception>
#include <string>
#include <vector>

#include "platform/win32/win32_saver_platform.h"
#include "platform/win32/win32_text.h"
#include "shell/start_saver.h"

namespace {

// The process's arguments after the program's name, in UTF-8.
std::vector<std::string> CommandLineArguments() {
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR* words = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!words) return arguments;
    for (int i = 1; i < count; ++i) arguments.push_back(drellion::Utf8FromWide(words[i]));
    LocalFree(words);
    return arguments;
}

}  // namespace

// Starts the saver; a failure nobody caught ends with an error box and exit code 1.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    try {
        drellion::Win32SaverPlatform platform;
        return drellion::StartSaver(CommandLineArguments(), platform);
    } catch (const std::exception& error) {
        MessageBoxW(nullptr, drellion::WideFromUtf8(error.what()).c_str(), L"Drellion", MB_OK | MB_ICONERROR);
        return 1;
    }
}
