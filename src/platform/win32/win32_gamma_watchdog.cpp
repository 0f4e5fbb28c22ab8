// CreateProcess with the read end of an anonymous pipe as the child's standard input.
#include "platform/win32/win32_gamma_watchdog.h"

#include <windows.h>

#include <algorithm>
#include <vector>

#include "platform/win32/win32_text.h"
#include "shell/gamma_watchdog_mode.h"

namespace drellion {
namespace {

// Owns the write end of the pipe. Destroying the object closes it, which ends the child's
// ReadStandardInput once the remaining bytes are read. Copying is deleted because two objects
// would close the same handle.
class Win32GammaWatchdog final : public GammaWatchdog {
public:
    explicit Win32GammaWatchdog(HANDLE pipe) : pipe_(pipe) {}
    ~Win32GammaWatchdog() override { CloseHandle(pipe_); }
    Win32GammaWatchdog(const Win32GammaWatchdog&) = delete;
    Win32GammaWatchdog& operator=(const Win32GammaWatchdog&) = delete;

    void Tell(const std::string& text) override {
        DWORD written = 0;
        // This waits while the pipe's buffer is full. The result is not passed on, so the caller
        // does not learn whether the text arrived.
        WriteFile(pipe_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

private:
    HANDLE pipe_;
};

// This program's full path.
std::wstring OwnPath() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A path that does not fit is cut short and reported with the full buffer size, so only a
        // smaller length proves that it is complete. The buffer grows from 260 to 520, 1040 and so
        // on.
        if (length < path.size()) return std::wstring(path.data(), length);
        path.resize(path.size() * 2);
    }
}

}  // namespace

std::unique_ptr<GammaWatchdog> StartWin32GammaWatchdog() {
    const std::wstring program = OwnPath();
    if (program.empty()) return nullptr;
    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inheritable, 0)) return nullptr;
    // Only the read end goes to the child: if it held the write end too, the pipe would never
    // break when the show dies.
    SetHandleInformation(writeEnd, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = readEnd;
    // The quotes keep a path with spaces together as the first argument. The string is a local,
    // non-const one because CreateProcessW may write into its command-line buffer.
    std::wstring commandLine = L"\"" + program + L"\" " + WideFromUtf8(std::string(GammaWatchdogOption));
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                        CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process);
    // The child has its own inherited copy of the read end. With this one closed, writes fail once
    // the child is gone instead of filling a pipe that nobody reads.
    CloseHandle(readEnd);
    if (!started) {
        CloseHandle(writeEnd);
        return nullptr;
    }
    // Closing these handles does not end the child; it runs on by itself, and only the pipe still
    // connects the two.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return std::make_unique<Win32GammaWatchdog>(writeEnd);
}

std::string ReadStandardInput(std::size_t limit) {
    std::string text;
    HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
    if (!input || input == INVALID_HANDLE_VALUE) return text;
    char buffer[4096];
    DWORD got = 0;
    // ReadFile waits for data and fails once every write end is closed, which ends the loop. With
    // a limit of 5000, a first read of 4096 bytes leaves room for 904 from the next.
    while (text.size() < limit && ReadFile(input, buffer, sizeof buffer, &got, nullptr) && got > 0) {
        text.append(buffer, std::min<std::size_t>(got, limit - text.size()));
    }
    return text;
}

}  // namespace drellion
