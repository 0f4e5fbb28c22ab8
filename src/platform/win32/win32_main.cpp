// Entry point of drellion.scr: the screen-saver command line in UTF-8, handed to the core.
#include <windows.h>
#include <shellapi.h>

#include <exception>
#include <string>
#include <vector>

#include "platform/win32/win32_saver_platform.h"
#include "platform/win32/win32_text.h"  // UTF-8 from the wide command line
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
    drellion::Win32SaverPlatform platform;
    try {
        return drellion::StartSaver(CommandLineArguments(), platform);
    } catch (const std::exception& error) {
        platform.ReportError(error.what());
        return 1;
    }
}
