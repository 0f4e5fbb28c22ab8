// A stand-in for the display settings' preview monitor, for the end-to-end tests: a window
// whose handle the saver gets, destroyed on request, reporting the show's end message.
//   preview_host [width height [left top]]   prints the window's handle (decimal), then
//   reads lines: "destroy" destroys the window, "quit" (or the end of input) ends the program.
//   Every message 984 the window receives is printed as "984".
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <thread>

namespace {

constexpr UINT ShowEndedMessage = 984;
constexpr UINT DestroyRequest = WM_APP + 1;
constexpr UINT QuitRequest = WM_APP + 2;

// Prints one line and flushes it at once, for the test reading the pipe.
void Say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The host window's procedure: reports 984, ends on request.
LRESULT CALLBACK HostWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case ShowEndedMessage:
        Say("984");
        return 0;
    case WM_DESTROY:
        Say("destroyed");
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// Reads the commands from stdin and posts them to the GUI thread.
void ReadCommands(DWORD guiThread) {
    std::string line;
    while (std::getline(std::cin, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (line == "destroy") PostThreadMessageA(guiThread, DestroyRequest, 0, 0);
        if (line == "quit") break;
    }
    PostThreadMessageA(guiThread, QuitRequest, 0, 0);
}

}  // namespace

// Makes the host window, prints its handle and serves the commands until told to quit.
int main(int argc, char** argv) {
    const int width = argc > 2 ? std::atoi(argv[1]) : 152;
    const int height = argc > 2 ? std::atoi(argv[2]) : 112;
    const int left = argc > 4 ? std::atoi(argv[3]) : 200;
    const int top = argc > 4 ? std::atoi(argv[4]) : 150;
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = HostWindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
    windowClass.lpszClassName = "DrellionPreviewHost";
    if (!RegisterClassA(&windowClass)) return 2;
    // A borderless window, so its outer rectangle is its client area.
    HWND window = CreateWindowExA(0, windowClass.lpszClassName, "Drellion preview host", WS_POPUP | WS_VISIBLE, left,
                                  top, width, height, nullptr, nullptr, instance, nullptr);
    if (!window) return 3;
    UpdateWindow(window);
    MSG message;
    PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE);  // the thread's queue exists before the reader posts
    Say(std::to_string(reinterpret_cast<std::uintptr_t>(window)));
    std::thread reader(ReadCommands, GetCurrentThreadId());
    reader.detach();
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.hwnd == nullptr && message.message == DestroyRequest) {
            if (IsWindow(window)) DestroyWindow(window);
            continue;
        }
        if (message.hwnd == nullptr && message.message == QuitRequest) break;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
