// The show's windows on Win32: the loading form, the GL window, their messages, swaps and
// the end of the show; the context in win32_gl_context, input in win32_input.
#include "platform/win32/win32_show.h"

#include <cstring>
#include <string>

#include "display/gamma_ramp.h"
#include "platform/win32/win32_bitmap.h"
#include "platform/win32/win32_gamma.h"
#include "platform/win32/win32_gamma_watchdog.h"
#include "platform/win32/win32_input.h"
#include "platform/win32/win32_monitors.h"
#include "platform/win32/win32_text.h"
#include "render/open_renderer.h"
#include "render/renderer_unavailable.h"

namespace drellion {
namespace {

constexpr const char* LaunchFormClass = "TLaunch_Form";
constexpr const char* GLWindowClass = "OpenGL_Window";
constexpr const char* BlackWindowClass = "Drellion_Black_Monitor";
constexpr UINT SetForegroundPeriodMs = 1000;
// The message that tells the settings dialog's preview host the show has ended.
constexpr UINT ShowEndedMessage = 984;

// The platform a window of the show belongs to (stored when the window is created).
Win32ShowPlatform* PlatformOf(HWND window, UINT message, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Win32ShowPlatform*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// The saver's display name from the string table, for the loading form's caption.
std::string SaverDisplayName(HINSTANCE instance) {
    char name[256] = {};
    const int length = LoadStringA(instance, 1, name, sizeof name);
    return length > 0 ? std::string(name, static_cast<std::size_t>(length)) : std::string("Drellion");
}

// Registers a window class of the show; false when the system refuses it.
bool RegisterShowClass(HINSTANCE instance, const char* name, UINT style, WNDPROC procedure, HBRUSH background,
                       bool withCursor = true) {
    WNDCLASSA windowClass = {};
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = withCursor ? LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW)) : nullptr;
    windowClass.hIcon = LoadIconA(instance, "MAINICON");
    windowClass.hbrBackground = background;
    windowClass.lpszClassName = name;
    return RegisterClassA(&windowClass) != 0;
}

}  // namespace

void BringToFront(HWND window) {
    SetForegroundWindow(window);
    SetFocus(window);
    BringWindowToTop(window);
    SetFocus(window);
}

Win32ShowPlatform::Win32ShowPlatform(MonitorMode monitors) : instance_(GetModuleHandleA(nullptr)), mode_(monitors) {
    screenDc_ = GetDC(nullptr);
    if (!screenDc_) throw ShowStartError(MessageId::NoScreenDeviceContext);
    // The primary monitor stands for the desktop when the system lists no monitor.
    const PixelRect primary{0, 0, GetDeviceCaps(screenDc_, HORZRES), GetDeviceCaps(screenDc_, VERTRES)};
    windows_ = PlanShowWindows(ListDesktopMonitors(), monitors, primary);
    display_.Width = windows_.Gl.Width;
    display_.Height = windows_.Gl.Height;
    display_.ColorBits = GetDeviceCaps(screenDc_, BITSPIXEL);
    if (display_.Width <= 0 || display_.Height <= 0) throw ShowStartError(MessageId::DisplayHasNoSize);
}

Win32ShowPlatform::~Win32ShowPlatform() {
    ReleaseGL();
    if (launchForm_) DestroyWindow(launchForm_);
    if (launchClassRegistered_) UnregisterClassA(LaunchFormClass, instance_);
    if (loaderBitmap_) DeleteObject(loaderBitmap_);
    if (screenDc_) ReleaseDC(nullptr, screenDc_);
}

DisplayMetrics Win32ShowPlatform::MeasureDisplay() {
    return display_;
}

void Win32ShowPlatform::ShowLoadingScreen(const LoaderScene& scene) {
    launchClassRegistered_ = RegisterShowClass(instance_, LaunchFormClass, CS_HREDRAW | CS_VREDRAW, LaunchFormProc,
                                               static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (!launchClassRegistered_) throw ShowStartError(MessageId::LoaderClassNotRegistered);
    loaderBitmap_ = ComposeLoaderBitmap(screenDc_, scene, display_.Width, display_.Height);
    launchForm_ = CreateWindowExA(WS_EX_TOPMOST | WS_EX_APPWINDOW, LaunchFormClass, SaverDisplayName(instance_).c_str(),
                                  WS_POPUP, windows_.Gl.X, windows_.Gl.Y, display_.Width, display_.Height, nullptr,
                                  nullptr, instance_, this);
    if (!launchForm_) {
        throw ShowStartError(MessageId::LoaderWindowNotMade, {std::to_string(GetLastError())});
    }
    ShowCursor(FALSE);
    cursorHidden_ = true;
    ShowWindow(launchForm_, SW_SHOW);
    UpdateWindow(launchForm_);
    BringToFront(launchForm_);
    SetTimer(launchForm_, SetForegroundTimer, SetForegroundPeriodMs, nullptr);
    CoverBlackMonitors();
}

void Win32ShowPlatform::CoverBlackMonitors() {
    // One entry per planned window, null where none could be made, so that a later change
    // finds each by its place in the plan.
    for (const PixelRect& area : windows_.Black) blackWindows_.push_back(MakeBlackWindow(area));
}

HWND Win32ShowPlatform::MakeBlackWindow(const PixelRect& area) {
    if (!blackClassRegistered_) {
        blackClassRegistered_ = RegisterShowClass(instance_, BlackWindowClass, 0, BlackWindowProc,
                                                  static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), false);
    }
    if (!blackClassRegistered_) return nullptr;  // that monitor stays lit; the show itself goes on
    // Never activated, so the keyboard stays with the show's window; clicks still arrive.
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, BlackWindowClass, "", WS_POPUP,
                                  area.X, area.Y, area.Width, area.Height, nullptr, nullptr, instance_, this);
    if (!window) return nullptr;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    return window;
}

void Win32ShowPlatform::PumpMessages() {
    DrainMessages(false);
}

void Win32ShowPlatform::CreateGLWindow(const std::string& title) {
    glClassRegistered_ =
        RegisterShowClass(instance_, GLWindowClass, CS_OWNDC | CS_HREDRAW | CS_VREDRAW, GLWindowProc, nullptr);
    if (!glClassRegistered_) throw ShowStartError(MessageId::GlWindowClassNotRegistered);
    // Maximised only when it is one monitor's: maximising a window over several monitors
    // would shrink it to one of them.
    const DWORD style = WS_POPUP | (windows_.InGlWindow.empty() ? WS_MAXIMIZE : 0);
    HWND window = CreateWindowExA(WS_EX_APPWINDOW | WS_EX_TOPMOST, GLWindowClass, "", style, windows_.Gl.X,
                                  windows_.Gl.Y, display_.Width, display_.Height, nullptr, nullptr, instance_, this);
    if (!window) throw ShowStartError(MessageId::GlWindowNotMade, {std::to_string(GetLastError())});
    gl_.Window = window;
    SetWindowTextW(window, WideFromUtf8(title).c_str());
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW);
    SetupGLContext(window, display_.ColorBits, gl_);
    try {
        renderer_ = OpenRenderer(&WglProcAddress);
    } catch (const RendererUnavailable& error) {
        throw ShowStartError(MessageId::GlSetupFailed, {error.what(), "0"});
    }
    // The system tells the current state at once, then every change; without it (Wine has no
    // power notifications) the display counts as awake.
    displayPowerNotify_ =
        RegisterPowerSettingNotification(window, &GUID_CONSOLE_DISPLAY_STATE, DEVICE_NOTIFY_WINDOW_HANDLE);
}

bool Win32ShowPlatform::EnableVSync() {
    return SetVSync(gl_.DeviceContext);
}

int Win32ShowPlatform::RefreshRateHz() {
    const int rate = GetDeviceCaps(gl_.DeviceContext ? gl_.DeviceContext : screenDc_, VREFRESH);
    return rate <= 1 ? 60 : rate;
}

bool Win32ShowPlatform::PollEvent(Event& event) {
    if (pending_.empty()) DrainMessages(true);
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

void Win32ShowPlatform::SwapBuffers() {
    ::SwapBuffers(gl_.DeviceContext);
    if (handingOver_) FinishHandOver();
}

void Win32ShowPlatform::WaitForEvents(int ms) {
    if (!pending_.empty() || ms <= 0) return;
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(ms), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
}

std::unique_ptr<GammaWatchdog> Win32ShowPlatform::StartGammaWatchdog() {
    return StartWin32GammaWatchdog();
}

void Win32ShowPlatform::OnEndSession() {
    stopRequested_ = true;
    // The process may be ended as soon as this message returns: what the core must do now
    // (the display's own ramp back) runs here; the show's normal end follows if there is time.
    if (urgentEnd_) urgentEnd_();
}

void Win32ShowPlatform::OnPowerBroadcast(WPARAM event, LPARAM data) {
    if (event != PBT_POWERSETTINGCHANGE || data == 0) return;
    const auto* setting = reinterpret_cast<const POWERBROADCAST_SETTING*>(data);
    if (!IsEqualGUID(setting->PowerSetting, GUID_CONSOLE_DISPLAY_STATE) || setting->DataLength < sizeof(DWORD)) return;
    DWORD state = 0;
    std::memcpy(&state, setting->Data, sizeof state);
    displayOff_ = state == 0;  // 1 is on, 2 dimmed: still showing
}

void Win32ShowPlatform::ReleaseGL() {
    releasing_ = true;
    if (displayPowerNotify_) UnregisterPowerSettingNotification(displayPowerNotify_);
    displayPowerNotify_ = nullptr;
    displayOff_ = false;
    HWND window = gl_.Window;
    renderer_.reset();  // while its context is still current
    drellion::ReleaseGL(gl_);
    if (window) DestroyWindow(window);
    gl_.Window = nullptr;
    if (glClassRegistered_) UnregisterClassA(GLWindowClass, instance_);
    glClassRegistered_ = false;
    for (HWND black : blackWindows_) DestroyWindow(black);
    blackWindows_.clear();
    if (blackClassRegistered_) UnregisterClassA(BlackWindowClass, instance_);
    blackClassRegistered_ = false;
    if (cursorHidden_) ShowCursor(TRUE);
    cursorHidden_ = false;
    pending_.clear();
}

void Win32ShowPlatform::NotifyHostShowEnded(std::int64_t hostWindow) {
    HWND host = reinterpret_cast<HWND>(static_cast<std::intptr_t>(hostWindow));
    if (host && IsWindow(host)) SendMessageA(host, ShowEndedMessage, 0, 0);
}

bool Win32ShowPlatform::StopRequested() {
    return stopRequested_;
}

void Win32ShowPlatform::DrainMessages(bool untilEvent) {
    MSG message;
    while ((!untilEvent || pending_.empty()) && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            pending_.push_back({EventKind::Close});
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool Win32ShowPlatform::HandleCommon(HWND window, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    result = 0;
    switch (message) {
    case WM_QUERYENDSESSION:
        result = TRUE;
        return true;
    case WM_ENDSESSION:
        if (wParam) OnEndSession();
        return true;
    case WM_DPICHANGED:
        // The windows keep the monitors' own pixel areas; the system's suggested size is for
        // windows that scale their content.
        return true;
    case WM_SYSCOMMAND: {
        const WPARAM command = wParam & 0xFFF0;
        if (command == SC_SCREENSAVE || command == SC_MONITORPOWER) return true;
        return false;
    }
    default:
        break;
    }
    if (releasing_) return false;
    if (message == WM_DISPLAYCHANGE) {
        // Every top-level window hears of it: the show's main window of the moment follows.
        if (window == (gl_.Window ? gl_.Window : launchForm_)) FollowMonitors();
        return true;
    }
    if (message == WM_SIZE && window != gl_.Window) return false;  // only the GL window's size matters
    Event event;
    if (!TranslateShowMessage(message, wParam, lParam, GetKeyState(VK_MENU) < 0, event)) return false;
    pending_.push_back(event);
    return true;
}

LRESULT CALLBACK Win32ShowPlatform::LaunchFormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32ShowPlatform* platform = PlatformOf(window, message, lParam);
    if (!platform) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (platform->loaderBitmap_) {
            HDC source = CreateCompatibleDC(dc);
            HGDIOBJ old = SelectObject(source, platform->loaderBitmap_);
            BitBlt(dc, 0, 0, platform->display_.Width, platform->display_.Height, source, 0, 0, SRCCOPY);
            SelectObject(source, old);
            DeleteDC(source);
        }
        EndPaint(window, &paint);
        return 0;
    }
    case WM_TIMER:
        if (wParam == SetForegroundTimer) BringToFront(window);
        return 0;
    default:
        break;
    }
    LRESULT result = 0;
    if (platform->HandleCommon(window, message, wParam, lParam, result)) return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK Win32ShowPlatform::BlackWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32ShowPlatform* platform = PlatformOf(window, message, lParam);
    if (!platform) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    LRESULT result = 0;
    if (platform->HandleCommon(window, message, wParam, lParam, result)) return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK Win32ShowPlatform::GLWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32ShowPlatform* platform = PlatformOf(window, message, lParam);
    if (!platform) return DefWindowProcA(window, message, wParam, lParam);
    if (message == WM_TIMER) return 0;  // the show's timers run in the core
    if (message == WM_POWERBROADCAST) {
        platform->OnPowerBroadcast(wParam, lParam);
        return TRUE;
    }
    LRESULT result = 0;
    if (platform->HandleCommon(window, message, wParam, lParam, result)) return result;
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace drellion
