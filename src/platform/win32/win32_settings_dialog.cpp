// The settings dialog's window: group boxes, track bars, check boxes, radio buttons, buttons
// and the picture, placed in 96-dpi pixels scaled to the monitor; and the settings-dialog mode,
// in which the dialog's window runs its message loop until it closes.
#include "platform/win32/win32_settings_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <exception>
#include <stdexcept>
#include <utility>

#include "platform/win32/win32_about_box.h"
#include "platform/win32/win32_dialog_layout.h"
#include "platform/win32/win32_text.h"
#include "settings/adjustment_dialog.h"

namespace drellion {
namespace {

using enum AdjustmentControl;

// Window class of the dialog.
constexpr const wchar_t* FormClassName = L"Drellion_Adjustment_Form";
// Fixed single border with only the system menu (the close box) in the caption.
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;
// Client width and outer height of the dialog at 96 dpi; the bottom buttons stand 60 pixels
// above the outer height.
constexpr int ClientWidth = 536;
constexpr int OuterHeight = 340;
constexpr int ButtonsTop = OuterHeight - 60;
// Thumb length of the track bars at 96 dpi.
constexpr int ThumbLength = 20;
// The track bars' selection-range bar, cleared from their style.
constexpr LONG TrackBarSelectionRange = 0x20;  // TBS_ENABLESELRANGE
// Command identifiers: this base plus the control's number.
constexpr int FirstControlId = 100;

// What the subclass procedure does for a control.
enum ControlRole : UINT_PTR {
    DragRole = 1,  // a mouse button down drags the dialog
    KeyRole = 2,   // a key down goes to the dialog's key rule (Escape closes)
};

// The kinds of control on the dialog.
enum class Kind { Picture, Group, Label, TrackBar, Check, Radio, Button };

// One control: its kind and its place (left, top inside `OriginX`/`OriginY`, which is its
// group box's corner or the client area's), in 96-dpi pixels.
struct ControlEntry {
    AdjustmentControl Control;
    Kind Type;
    int OriginX, OriginY;
    int X, Y, Width, Height;
};

// Every control in tab order.
constexpr ControlEntry Controls[] = {
    {Image_Settings, Kind::Picture, 0, 0, 263, 8, 266, 138},
    {GroupBox_Sound, Kind::Group, 0, 0, 8, 5, 250, 101},
    {Label_Master, Kind::Label, 8, 5, 12, 19, 77, 13},
    {Label_Volume, Kind::Label, 8, 5, 121, 19, 23, 13},
    {TrackBar_Volume, Kind::TrackBar, 8, 5, 6, 40, 240, 25},
    {CheckBox_Music, Kind::Check, 8, 5, 12, 71, 97, 17},
    {GroupBox_Graphics, Kind::Group, 0, 0, 264, 148, 265, 74},
    {Label_Gam, Kind::Label, 264, 148, 12, 22, 80, 13},
    {Label_Gamma, Kind::Label, 264, 148, 128, 22, 29, 13},
    {TrackBar_Gamma, Kind::TrackBar, 264, 148, 8, 44, 250, 25},
    {GroupBox_Products, Kind::Group, 0, 0, 8, 224, 525, 50},
    {Label_Products, Kind::Label, 8, 224, 8, 20, 256, 13},
    {Button_Visit, Kind::Button, 8, 224, 334, 16, 87, 23},
    {Button_About, Kind::Button, 8, 224, 428, 16, 87, 23},
    {GroupBox_Misc, Kind::Group, 0, 0, 8, 110, 250, 112},
    {CheckBox_FPS, Kind::Check, 8, 110, 137, 44, 108, 17},
    {CheckBox_ShowTime, Kind::Check, 8, 110, 12, 44, 121, 17},
    {CheckBox_Mouse, Kind::Check, 8, 110, 12, 21, 233, 17},
    {RadioButton_12, Kind::Radio, 8, 110, 32, 68, 117, 17},
    {RadioButton_24, Kind::Radio, 8, 110, 32, 88, 117, 17},
    {Button_Restore, Kind::Button, 0, 0, 12, ButtonsTop, 163, 23},
    {Button_OK, Kind::Button, 0, 0, 341, ButtonsTop, 87, 23},
    {Button_Cancel, Kind::Button, 0, 0, 435, ButtonsTop, 87, 23},
};

// The lowest and highest position of a track bar.
struct TrackRange {
    int Low, High;
};

// The range of the volume or the gamma track bar.
TrackRange RangeOf(AdjustmentControl control) {
    return control == TrackBar_Volume ? TrackRange{0, 99} : TrackRange{30, 150};
}

// The kind of a control.
Kind KindOf(AdjustmentControl control) {
    for (const ControlEntry& entry : Controls) {
        if (entry.Control == control) return entry.Type;
    }
    return Kind::Picture;
}

// The setting a check box or radio button shows.
bool SettingOf(AdjustmentControl control, SettingId& setting) {
    for (const SettingDefinition& definition : SettingsTable()) {
        if (ControlOf(definition.Id) == control) {
            setting = definition.Id;
            return true;
        }
    }
    return false;
}

// Delivers the thread's messages until the dialog has closed.
void RunMessageLoop(Win32AdjustmentView& view, AdjustmentDialog& dialog) {
    MSG message;
    while (!view.IsClosed()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The thread was told to quit (or the queue failed): close the usual way.
            dialog.Adjustment_FormClose();
            if (got == 0) PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (view.TakeNavigationKey(message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Registers the dialog's window class once.
void RegisterFormClass(WNDPROC procedure) {
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        windowClass.lpszClassName = FormClassName;
        return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) throw std::runtime_error("cannot register the settings dialog's window class");
}

}  // namespace

Win32AdjustmentView::Win32AdjustmentView(std::string appTitle) : appTitle_(std::move(appTitle)) {
    RegisterFormClass(FormProc);
    CreateWindowExW(FormExStyle, FormClassName, L"", FormStyle, 0, 0, 0, 0, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    if (!window_) throw std::runtime_error("cannot create the settings dialog's window");
    controls_[static_cast<std::size_t>(Adjustment_Form)] = window_;
    BuildControls();
    Layout(WindowDpi(window_));
    RECT whole, work, outer;
    MonitorAreas(window_, whole, work);
    GetWindowRect(window_, &outer);
    const POINT corner = CentreOn(whole, SIZE{outer.right - outer.left, outer.bottom - outer.top}, work);
    SetWindowPos(window_, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Moving onto another monitor may have changed the resolution.
    if (const UINT dpi = WindowDpi(window_); dpi != dpi_) Layout(dpi);
}

Win32AdjustmentView::~Win32AdjustmentView() {
    presenter_ = nullptr;
    closed_ = true;
    if (window_) DestroyWindow(window_);
    if (font_) DeleteObject(font_);
}

void Win32AdjustmentView::BuildControls() {
    for (const ControlEntry& entry : Controls) {
        const int id = FirstControlId + static_cast<int>(entry.Control);
        HWND control = nullptr;
        UINT_PTR role = 0;
        switch (entry.Type) {
            case Kind::Picture: control = CreatePicturePanel(window_, "LOGO_ADJ", "BITMAP", id); break;
            case Kind::Group:
                // A group box lets the mouse through to the dialog, which drags itself.
                control = CreateControl(window_, WC_BUTTONW, BS_GROUPBOX | WS_CLIPSIBLINGS, 0, id);
                break;
            case Kind::Label:
                control = CreateControl(window_, WC_STATICW, SS_LEFT | SS_NOTIFY | SS_NOPREFIX, 0, id);
                role = DragRole;
                break;
            case Kind::TrackBar: {
                control = CreateControl(window_, TRACKBAR_CLASSW,
                                        TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP | WS_GROUP,
                                        0, id);
                const TrackRange range = RangeOf(entry.Control);
                SendMessageW(control, TBM_SETRANGEMIN, FALSE, range.Low);
                SendMessageW(control, TBM_SETRANGEMAX, TRUE, range.High);
                SendMessageW(control, TBM_SETTICFREQ, 10, 0);
                SendMessageW(control, TBM_SETTHUMBLENGTH, ThumbLength, 0);
                SetWindowLongA(control, GWL_STYLE, GetWindowLongA(control, GWL_STYLE) & ~TrackBarSelectionRange);
                role = KeyRole;
                break;
            }
            case Kind::Check:
                control = CreateControl(window_, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, id);
                role = KeyRole;
                break;
            case Kind::Radio:
                // The two radio buttons form one group, started by the first.
                control = CreateControl(window_, WC_BUTTONW,
                                        BS_AUTORADIOBUTTON | WS_TABSTOP | (entry.Control == RadioButton_12 ? WS_GROUP : 0),
                                        0, id);
                role = KeyRole;
                break;
            case Kind::Button:
                control = CreateControl(window_, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, id);
                role = KeyRole;
                break;
        }
        controls_[static_cast<std::size_t>(entry.Control)] = control;
        if (role != 0) SetWindowSubclass(control, ControlProc, role, reinterpret_cast<DWORD_PTR>(this));
    }
    // Group boxes lie beneath the controls they frame and never paint over them.
    for (const AdjustmentControl group : {GroupBox_Sound, GroupBox_Graphics, GroupBox_Products, GroupBox_Misc}) {
        SetWindowPos(Control(group), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void Win32AdjustmentView::Layout(UINT dpi) {
    dpi_ = dpi;
    const DialogScale scale(dpi);
    HFONT font = CreateDialogFont(L"Tahoma", dpi);
    ControlPlace places[std::size(Controls)];
    for (std::size_t i = 0; i < std::size(Controls); ++i) {
        const ControlEntry& entry = Controls[i];
        places[i] = {Control(entry.Control), entry.OriginX + entry.X, entry.OriginY + entry.Y, entry.Width, entry.Height};
    }
    PlaceControls(places, scale, font);
    for (const AdjustmentControl trackBar : {TrackBar_Volume, TrackBar_Gamma}) {
        SendMessageW(Control(trackBar), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(scale.Px(ThumbLength)), 0);
    }
    if (font_) DeleteObject(font_);
    font_ = font;
    const SIZE frame = FrameSize(FormStyle, FormExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, scale.Px(ClientWidth) + frame.cx, scale.Px(OuterHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void Win32AdjustmentView::Connect(AdjustmentDialog& presenter) {
    presenter_ = &presenter;
}

void Win32AdjustmentView::SetCaption(AdjustmentControl control, const std::string& text) {
    HWND window = Control(control);
    if (!window || control == Image_Settings) return;
    const Kind kind = KindOf(control);
    SetControlText(window, text, control != Adjustment_Form && kind != Kind::Label);
}

void Win32AdjustmentView::SetValue(SettingId setting, int value) {
    HWND control = Control(ControlOf(setting));
    if (!control) return;
    // Neither message reports back: a track bar sends no scroll and a button no click for them.
    if (KindOf(ControlOf(setting)) == Kind::TrackBar) {
        SendMessageW(control, TBM_SETPOS, TRUE, value);
    } else {
        SendMessageW(control, BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void Win32AdjustmentView::SetEnabled(AdjustmentControl control, bool enabled) {
    if (HWND window = Control(control)) EnableWindow(window, enabled ? TRUE : FALSE);
}

void Win32AdjustmentView::ShowForm() {
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
    BringWindowToTop(window_);
    SetFocus(Control(Button_OK));
}

void Win32AdjustmentView::ShowError(const std::string& message) {
    MessageBoxW(window_, WideFromUtf8(message).c_str(), WideFromUtf8(appTitle_).c_str(), MB_OK | MB_ICONERROR);
}

void Win32AdjustmentView::OpenWebAddress(const std::string& address) {
    ShellExecuteA(window_, "Open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::unique_ptr<AboutView> Win32AdjustmentView::CreateAboutView() {
    return std::make_unique<Win32AboutView>(window_, dpi_);
}

void Win32AdjustmentView::CloseForm() {
    if (closed_) return;
    closed_ = true;
    presenter_ = nullptr;
    if (window_) DestroyWindow(window_);
}

bool Win32AdjustmentView::TakeNavigationKey(MSG& message) {
    if (!window_ || closed_) return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) return false;
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
    return IsDialogMessageW(window_, &message) != FALSE;
}

AdjustmentControl Win32AdjustmentView::ControlOfId(int id) {
    const int number = id - FirstControlId;
    if (number <= 0 || number >= static_cast<int>(AdjustmentControlCount)) return Adjustment_Form;
    return static_cast<AdjustmentControl>(number);
}

void Win32AdjustmentView::OnClicked(AdjustmentControl control) {
    if (!presenter_) return;
    switch (control) {
        case Button_Restore: presenter_->Button_RestoreClick(); return;
        case Button_Visit: presenter_->Button_VisitClick(); return;
        case Button_About: presenter_->Button_AboutClick(); return;
        case Button_OK: presenter_->Button_OKClick(); return;
        case Button_Cancel: presenter_->Button_CancelClick(); return;
        default: break;
    }
    SettingId setting;
    if (SettingOf(control, setting)) {
        const bool checked = SendMessageW(Control(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
        presenter_->ControlChanged(setting, checked ? 1 : 0);
    }
}

void Win32AdjustmentView::OnTrackBar(HWND trackBar) {
    if (!presenter_) return;
    for (const AdjustmentControl control : {TrackBar_Volume, TrackBar_Gamma}) {
        if (Control(control) != trackBar) continue;
        SettingId setting;
        if (SettingOf(control, setting)) {
            presenter_->ControlChanged(setting, static_cast<int>(SendMessageW(trackBar, TBM_GETPOS, 0, 0)));
        }
    }
}

LRESULT Win32AdjustmentView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT shared = 0;
    if (HandleDialogWindowMessage(window_, message, wParam, lParam, [this](UINT dpi) { Layout(dpi); }, shared)) {
        return shared;
    }
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0) OnClicked(ControlOfId(LOWORD(wParam)));
            return 0;
        case WM_HSCROLL:
            if (lParam != 0) OnTrackBar(reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_KEYDOWN:
            if (presenter_) presenter_->Adjustment_FormKeyDown(static_cast<int>(wParam));
            return 0;
        case WM_CLOSE:
            if (presenter_) presenter_->Adjustment_FormClose();
            return 0;
        case WM_ENDSESSION:
            if (wParam && presenter_) presenter_->Adjustment_FormClose();
            return 0;
        default: return DefWindowProcW(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK Win32AdjustmentView::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32AdjustmentView* view = DialogViewOf<Win32AdjustmentView>(window, message, lParam);
    if (!view) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE) view->window_ = window;
    if (message == WM_NCDESTROY) {
        view->window_ = nullptr;
        view->controls_.fill(nullptr);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return view->HandleMessage(message, wParam, lParam);
}

LRESULT CALLBACK Win32AdjustmentView::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                  UINT_PTR role, DWORD_PTR self) {
    auto* view = reinterpret_cast<Win32AdjustmentView*>(self);
    if ((role & DragRole) && IsButtonDown(message) && view->window_) {
        DragWindow(view->window_);
        return 0;
    }
    if ((role & KeyRole) && message == WM_KEYDOWN && view->presenter_) {
        view->presenter_->Adjustment_FormKeyDown(static_cast<int>(wParam));
        if (view->closed_) return 0;  // the control is gone with the dialog
    }
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, ControlProc, role);
    return DefSubclassProc(window, message, wParam, lParam);
}

int RunWin32SettingsDialog(const SaverPaths& paths, const TextValues& texts) {
    const DialogFiles files{paths.UserSettingsPath, paths.SettingsTxtPath, paths.TextTxtPath};
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_BAR_CLASSES | ICC_STANDARD_CLASSES;
    InitCommonControlsEx(&controls);
    try {
        Win32AdjustmentView view(texts.SaverName);
        AdjustmentDialog dialog(view, files, texts.SaverName, texts.WebSiteUrl);
        dialog.Adjustment_FormCreate();
        dialog.Adjustment_FormShow();
        RunMessageLoop(view, dialog);
        return 0;
    } catch (const std::exception& error) {
        MessageBoxW(nullptr, WideFromUtf8(error.what()).c_str(), WideFromUtf8(texts.SaverName).c_str(),
                    MB_OK | MB_ICONERROR);
        return 1;
    }
}

}  // namespace drellion
