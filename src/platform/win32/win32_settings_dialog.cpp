// The settings dialog's window: group boxes, track bars, check boxes, radio buttons, buttons
// and the picture, placed in 96-dpi pixels scaled to the monitor; and the settings-dialog mode,
// in which the dialog's window runs its message loop until it closes.
#include "platform/win32/win32_settings_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/win32/win32_about_box.h"
#include "platform/win32/win32_dialog_layout.h"
#include "platform/win32/win32_text.h"
#include "dialog/adjustment_dialog.h"
#include "settings/dialog_layout.h"

namespace drellion {
namespace {

using enum AdjustmentControl;

// Window class of the dialog.
constexpr const wchar_t* FormClassName = L"Drellion_Adjustment_Form";
// Fixed single border with only the system menu (the close box) in the caption.
constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
// Marks the window as a container whose child controls take part in keyboard navigation.
constexpr DWORD FormExStyle = WS_EX_CONTROLPARENT;
// The track bars' selection-range bar, cleared from their style.
constexpr LONG TrackBarSelectionRange = 0x20;  // TBS_ENABLESELRANGE
// Command identifiers: this base plus the control's number.
constexpr int FirstControlId = 100;

// What the subclass procedure does for a control.
enum ControlRole : UINT_PTR {
    // The roles are separate bits because ControlProc tests them with `&`. The same number is also
    // the subclass id, so removing the subclass must name the role it was set with.
    DragRole = 1,  // a mouse button down drags the dialog
    KeyRole = 2,   // a key down goes to the dialog's key rule (Escape closes)
};

// The dialog's rows in creation order: the controls without a tab stop, then the others in
// their tab order, which is the order the keyboard moves through them. The idle row is left
// out: Windows starts the saver itself after the wait set in its own screen-saver settings, so
// a second wait here would only compete with that one.
std::vector<const DialogRow*> CreationOrder() {
    // Holds pointers into the table DialogLayout gives, so that table must outlive the list.
    std::vector<const DialogRow*> rows;
    for (const DialogRow& row : DialogLayout()) {
        if (row.Kind != ControlKind::Form && !IsIdleRowControl(row.Id)) rows.push_back(&row);
    }
    // The sort is stable: rows with equal TabOrder keep the order of the table, so orders 3, 1, 1
    // become 1, 1, 3 with the two ones unswapped.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const DialogRow* a, const DialogRow* b) { return a->TabOrder < b->TabOrder; });
    return rows;
}

// Delivers the thread's messages until the dialog has closed.
void RunMessageLoop(Win32AdjustmentView& view, AdjustmentDialog& dialog) {
    MSG message;
    // Tested before each wait, so a message that closes the dialog ends the loop at once instead
    // of blocking in GetMessageW for another one.
    while (!view.IsClosed()) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got <= 0) {
            // The thread was told to quit (or the queue failed): close the usual way.
            dialog.Adjustment_FormClose();
            // GetMessageW has taken the quit message off the queue; posting it again with its exit
            // code lets an outer message loop see it too. A failed queue (-1) has no such code to
            // pass on.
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
    // The static runs the registration on the first call and keeps its result, so a failure is
    // remembered and later calls throw as well. A class that already exists counts as success.
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, L"MAINICON");
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        // A system colour stands in for a brush here as its index plus one, since index 0 would
        // otherwise read as no brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        windowClass.lpszClassName = FormClassName;
        return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) throw SaverError(MessageId::DialogClassNotRegistered);
}

}  // namespace

// Builds the dialog hidden: the window starts with no size, gets its controls, is sized by Layout
// and is centred last, because CentreOn needs the final outer size. ShowForm makes it visible.
Win32AdjustmentView::Win32AdjustmentView(std::string appTitle, std::function<void(const std::string&)> report)
    : appTitle_(std::move(appTitle)), report_(std::move(report)) {
    RegisterFormClass(FormProc);
    // The returned handle is not needed: `this` goes along as the creation parameter, and FormProc
    // stores the handle in window_ at WM_NCCREATE, so messages sent during creation already find
    // it.
    CreateWindowExW(FormExStyle, FormClassName, L"", FormStyle, 0, 0, 0, 0, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    if (!window_) throw SaverError(MessageId::DialogWindowNotMade);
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

// The presenter is dropped before DestroyWindow, which sends messages synchronously, so none of
// them reaches it. The font goes last, once the controls drawing with it are gone. After CloseForm
// window_ is already null and is not destroyed twice.
Win32AdjustmentView::~Win32AdjustmentView() {
    presenter_ = nullptr;
    closed_ = true;
    if (window_) DestroyWindow(window_);
    if (font_) DeleteObject(font_);
}

// Makes one child window per row of CreationOrder, with its styles, ranges and list items but no
// place yet; Layout supplies place and font.
void Win32AdjustmentView::BuildControls() {
    ControlKind previous = ControlKind::Form;
    for (const DialogRow* row : CreationOrder()) {
        // ControlOfId reverses this sum: control number 7 gets id 107, and 107 - 100 gives 7
        // again.
        const int id = FirstControlId + static_cast<int>(row->Id);
        HWND control = nullptr;
        UINT_PTR role = 0;
        switch (row->Kind) {
            case ControlKind::Form: continue;
            case ControlKind::Picture: control = CreatePicturePanel(window_, "LOGO_ADJ", "BITMAP", id, report_); break;
            case ControlKind::GroupBox:
                // A group box lets the mouse through to the dialog, which drags itself.
                control = CreateControl(window_, WC_BUTTONW, BS_GROUPBOX | WS_CLIPSIBLINGS, 0, id);
                break;
            case ControlKind::Bevel:
                control = CreateControl(window_, WC_STATICW, SS_ETCHEDFRAME | WS_CLIPSIBLINGS, 0, id);
                break;
            case ControlKind::Label:
            case ControlKind::CentredLabel:
                control = CreateControl(
                    window_, WC_STATICW,
                    (row->Kind == ControlKind::Label ? SS_LEFT : SS_CENTER) | SS_NOTIFY | SS_NOPREFIX | SS_ENDELLIPSIS,
                    0, id);
                role = DragRole;
                break;
            case ControlKind::TrackBar: {
                control = CreateControl(window_, TRACKBAR_CLASSW,
                                        TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_FIXEDLENGTH | WS_TABSTOP | WS_GROUP,
                                        0, id);
                // The dereference relies on each track bar row showing a setting; a track bar
                // without one would read an empty optional.
                const SettingDefinition& setting = DefinitionOf(*SettingShownBy(row->Id));
                // The first limit is set without a redraw and the second with one, so the bar is
                // drawn once with its full range.
                SendMessageW(control, TBM_SETRANGEMIN, FALSE, setting.Min);
                SendMessageW(control, TBM_SETRANGEMAX, TRUE, setting.Max);
                SendMessageW(control, TBM_SETTICFREQ, TrackBarTickStep, 0);
                SendMessageW(control, TBM_SETTHUMBLENGTH, TrackBarThumbLength, 0);
                SetWindowLongA(control, GWL_STYLE, GetWindowLongA(control, GWL_STYLE) & ~TrackBarSelectionRange);
                role = KeyRole;
                break;
            }
            case ControlKind::CheckBox:
                // WS_GROUP also ends the group before it, so the arrow keys in a run of radio
                // buttons do not move on into this control.
                control = CreateControl(window_, WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP, 0, id);
                role = KeyRole;
                break;
            case ControlKind::RadioButton:
                // Radio buttons next to each other in the tab order form one group, started by the first.
                control = CreateControl(window_, WC_BUTTONW,
                                        BS_AUTORADIOBUTTON | WS_TABSTOP |
                                            (previous == ControlKind::RadioButton ? 0 : WS_GROUP),
                                        0, id);
                role = KeyRole;
                break;
            case ControlKind::Button:
                control = CreateControl(window_, WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, id);
                role = KeyRole;
                break;
            case ControlKind::Choice:
                control = CreateControl(window_, WC_COMBOBOXW, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_GROUP, 0, id);
                // Items are added in the order of MonitorChoices, because SetMonitorChoice and
                // OnMonitorChoice use an item's index as the index into that array.
                for (const MonitorMode mode : MonitorChoices) {
                    SendMessageW(control, CB_ADDSTRING, 0,
                                 reinterpret_cast<LPARAM>(WideFromUtf8(MonitorChoiceText(mode)).c_str()));
                }
                role = KeyRole;
                break;
            case ControlKind::Number: continue;  // only the idle row has one
        }
        // Rows left by `continue` do not reach this line, so they cannot split a run of radio
        // buttons into two groups.
        previous = row->Kind;
        controls_[static_cast<std::size_t>(row->Id)] = control;
        // The view's address travels as the subclass's reference data, so the view must live as
        // long as its controls; its destructor destroys the window first. Pictures, group boxes
        // and bevels have no role and keep their own procedure.
        if (role != 0) SetWindowSubclass(control, ControlProc, role, reinterpret_cast<DWORD_PTR>(this));
    }
    // Group boxes lie beneath the controls they frame and never paint over them.
    for (const DialogRow& row : DialogLayout()) {
        if (row.Kind != ControlKind::GroupBox && row.Kind != ControlKind::Bevel) continue;
        SetWindowPos(Control(row.Id), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

// Sizes and places everything for one resolution; it runs at construction and again whenever the
// resolution changes. dpi_ is stored first because FitLabel reads it.
void Win32AdjustmentView::Layout(UINT dpi) {
    dpi_ = dpi;
    const DialogScale scale(dpi);
    HFONT font = CreateDialogFont(L"Tahoma", dpi);
    for (const DialogRow& row : DialogLayout()) {
        // Rows without a window, such as the idle row that CreationOrder leaves out, are passed
        // over.
        if (row.Kind == ControlKind::Form || !Control(row.Id)) continue;
        PlaceControl(Control(row.Id), FormPlace(row.Id), scale, font);
    }
    for (const AdjustmentControl trackBar : {TrackBar_Volume, TrackBar_Gamma}) {
        SendMessageW(Control(trackBar), TBM_SETTHUMBLENGTH, static_cast<WPARAM>(scale.Px(TrackBarThumbLength)), 0);
    }
    // A drop-down list's window reaches down over its open list: room for its items.
    const LayoutRect choice = FormPlace(ComboBox_Monitors);
    // This must follow the loop above, which gave the box its closed height. The sum is one closed
    // height plus two per item: a height of 20 with three choices gives 20 * (1 + 3 * 2) = 140
    // before scaling.
    SetWindowPos(Control(ComboBox_Monitors), nullptr, 0, 0, scale.Px(choice.Width),
                 scale.Px(choice.Height * (1 + static_cast<int>(std::size(MonitorChoices)) * 2)),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The old font may go only now that the controls have been given the new one. font_ must be
    // replaced before the labels are fitted, because FitLabel measures with it.
    if (font_) DeleteObject(font_);
    font_ = font;
    // Labels take the width their texts need in this font.
    for (const DialogRow& row : DialogLayout()) {
        if (IsLabel(row.Kind)) FitLabel(row.Id);
    }
    // The width is a client width and needs the frame added; the height already stands for the
    // whole window, so frame.cy is not added to it.
    const SIZE frame = FrameSize(FormStyle, FormExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, scale.Px(DialogClientWidth) + frame.cx, scale.Px(DialogOuterHeight),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

// Measures the label's current text in the current font and places it anew. It is called after a
// change of either, and does nothing while there is no control or font.
void Win32AdjustmentView::FitLabel(AdjustmentControl label) {
    HWND control = Control(label);
    if (!control || !font_) return;
    const DialogScale scale(dpi_);
    PlaceControl(control, FittedLabelPlace(label, MeasureText(control, font_, scale)), scale, font_);
}

// The presenter is not owned. CloseForm and the destructor clear this pointer, which is why the
// message handlers test it before each use.
void Win32AdjustmentView::Connect(AdjustmentDialog& presenter) {
    presenter_ = &presenter;
}

// Ignores the picture and controls without a window. A label is fitted again after its text is
// set, since its width follows the text.
void Win32AdjustmentView::SetCaption(AdjustmentControl control, const std::string& text) {
    HWND window = Control(control);
    const ControlKind kind = RowOf(control).Kind;
    if (!window || kind == ControlKind::Picture) return;
    SetControlText(window, text, kind != ControlKind::Form && !IsLabel(kind));
    if (IsLabel(kind)) FitLabel(control);
}

void Win32AdjustmentView::SetValue(SettingId setting, int value) {
    HWND control = Control(ControlOf(setting));
    if (!control) return;
    // Neither message reports back: a track bar sends no scroll and a button no click for them.
    if (RowOf(ControlOf(setting)).Kind == ControlKind::TrackBar) {
        SendMessageW(control, TBM_SETPOS, TRUE, value);
    } else {
        // BM_SETCHECK does not clear the other radio buttons of a group, so each one needs its own
        // call with its own value.
        SendMessageW(control, BM_SETCHECK, value != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

void Win32AdjustmentView::SetMonitorChoice(MonitorMode mode) {
    HWND control = Control(ComboBox_Monitors);
    if (!control) return;
    // CB_SETCURSEL sends no CBN_SELCHANGE: nothing reports back.
    const auto* at = std::find(std::begin(MonitorChoices), std::end(MonitorChoices), mode);
    // A mode missing from MonitorChoices gives an index one past the last item, which the list
    // refuses, leaving nothing selected.
    SendMessageW(control, CB_SETCURSEL, static_cast<WPARAM>(at - std::begin(MonitorChoices)), 0);
}

void Win32AdjustmentView::SetIdleChoice(bool, int) {
    // This dialog has no idle row (see CreationOrder).
}

void Win32AdjustmentView::SetEnabled(AdjustmentControl control, bool enabled) {
    if (HWND window = Control(control)) EnableWindow(window, enabled ? TRUE : FALSE);
}

void Win32AdjustmentView::SetVisible(AdjustmentControl control, bool visible) {
    if (HWND window = Control(control)) ShowWindow(window, visible ? SW_SHOW : SW_HIDE);
}

// Focus is given last, once the window is shown and in front, so the keyboard starts on OK.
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
    return std::make_unique<Win32AboutView>(window_, dpi_, report_);
}

// Calling this again does nothing. Both fields change before DestroyWindow, because the messages
// it sends must find no presenter, and a ControlProc still on the call stack reads closed_
// afterwards. FormProc sets window_ to null on the way.
void Win32AdjustmentView::CloseForm() {
    if (closed_) return;
    closed_ = true;
    presenter_ = nullptr;
    if (window_) DestroyWindow(window_);
}

// Returns true when the dialog manager has dealt with the message, and the loop must then leave it
// alone.
bool Win32AdjustmentView::TakeNavigationKey(MSG& message) {
    if (!window_ || closed_) return false;
    // Escape is kept from IsDialogMessageW, which would turn it into a cancel command; dispatched
    // normally, it reaches the key rule through ControlProc or HandleMessage.
    if (message.message == WM_KEYDOWN && message.wParam == VK_ESCAPE) return false;
    if (message.hwnd != window_ && !IsChild(window_, message.hwnd)) return false;
    // IsDialogMessageW translates and dispatches what it accepts, so doing that again in the loop
    // would deliver the message twice.
    return IsDialogMessageW(window_, &message) != FALSE;
}

// Ids outside the controls' range fall back to the form: the standard cancel id 2 gives 2 - 100 =
// -98 and so Adjustment_Form.
AdjustmentControl Win32AdjustmentView::ControlOfId(int id) {
    const int number = id - FirstControlId;
    if (number <= 0 || number >= static_cast<int>(AdjustmentControlCount)) return Adjustment_Form;
    return static_cast<AdjustmentControl>(number);
}

// Buttons go to their own presenter method and return at once, since that call may close the
// dialog. Other controls are looked up by the setting they show; one that shows none is ignored.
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
    if (const std::optional<SettingId> setting = SettingShownBy(control)) {
        // The auto styles switch the button before its click is reported, so the state read here
        // is already the new one.
        const bool checked = SendMessageW(Control(control), BM_GETCHECK, 0, 0) == BST_CHECKED;
        presenter_->ControlChanged(*setting, checked ? 1 : 0);
    }
}

// A scroll message names its track bar by handle, not by id, hence the comparison of windows. The
// scroll code is not looked at, so a drag reports position after position and may report the same
// one twice.
void Win32AdjustmentView::OnTrackBar(HWND trackBar) {
    if (!presenter_) return;
    for (const AdjustmentControl control : {TrackBar_Volume, TrackBar_Gamma}) {
        if (Control(control) != trackBar) continue;
        if (const std::optional<SettingId> setting = SettingShownBy(control)) {
            presenter_->ControlChanged(*setting, static_cast<int>(SendMessageW(trackBar, TBM_GETPOS, 0, 0)));
        }
    }
}

void Win32AdjustmentView::OnMonitorChoice() {
    const LRESULT picked = SendMessageW(Control(ComboBox_Monitors), CB_GETCURSEL, 0, 0);
    // CB_GETCURSEL answers -1 when nothing is selected; the range test keeps that from indexing
    // the array.
    if (!presenter_ || picked < 0 || picked >= static_cast<LRESULT>(std::size(MonitorChoices))) return;
    presenter_->MonitorChoiceChanged(MonitorChoices[picked]);
}

LRESULT Win32AdjustmentView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT shared = 0;
    // The messages handled in common come first; when one is taken, its result is in `shared` and
    // the switch below is skipped.
    if (HandleDialogWindowMessage(window_, message, wParam, lParam, [this](UINT dpi) { Layout(dpi); }, shared)) {
        return shared;
    }
    switch (message) {
        case WM_COMMAND:
            // Notification codes are numbered separately for each control class, so the combo box
            // is told apart before the code is read. A zero lParam means a menu or accelerator,
            // not a control.
            if (lParam != 0 && ControlOfId(LOWORD(wParam)) == ComboBox_Monitors) {
                if (HIWORD(wParam) == CBN_SELCHANGE) OnMonitorChoice();
            } else if (HIWORD(wParam) == BN_CLICKED && lParam != 0) {
                OnClicked(ControlOfId(LOWORD(wParam)));
            }
            return 0;
        case WM_HSCROLL:
            if (lParam != 0) OnTrackBar(reinterpret_cast<HWND>(lParam));
            return 0;
        case WM_KEYDOWN:
            if (presenter_) presenter_->Adjustment_FormKeyDown(static_cast<int>(wParam));
            return 0;
        case WM_CLOSE:
            // DefWindowProcW would destroy the window by itself; here the presenter's close rule
            // runs instead.
            if (presenter_) presenter_->Adjustment_FormClose();
            return 0;
        case WM_ENDSESSION:
            // wParam is zero when the end of the session was called off, and the dialog then stays
            // open.
            if (wParam && presenter_) presenter_->Adjustment_FormClose();
            return 0;
        default: return DefWindowProcW(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK Win32AdjustmentView::FormProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32AdjustmentView* view = DialogViewOf<Win32AdjustmentView>(window, message, lParam);
    // Some messages arrive before WM_NCCREATE has tied a view to the window; they get the default
    // handling.
    if (!view) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE) view->window_ = window;
    if (message == WM_NCDESTROY) {
        // This is the window's last message. With the handles cleared, later setter calls find no
        // control and the destructor has no window left to destroy.
        view->window_ = nullptr;
        view->controls_.fill(nullptr);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return view->HandleMessage(message, wParam, lParam);
}

LRESULT CALLBACK Win32AdjustmentView::ControlProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                                  UINT_PTR role, DWORD_PTR self) {
    auto* view = reinterpret_cast<Win32AdjustmentView*>(self);
    // The press moves the dialog and is not passed on, so the label itself does not see it.
    if ((role & DragRole) && IsButtonDown(message) && view->window_) {
        DragWindow(view->window_);
        return 0;
    }
    if ((role & KeyRole) && message == WM_KEYDOWN && view->presenter_) {
        view->presenter_->Adjustment_FormKeyDown(static_cast<int>(wParam));
        // The presenter may have closed the dialog during the call, and passing the key on would
        // then use a destroyed window. Otherwise the key continues below, so the control still
        // reacts to it.
        if (view->closed_) return 0;  // the control is gone with the dialog
    }
    // The subclass must be removed before the window is gone; DefSubclassProc still hands this
    // last message on.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, ControlProc, role);
    return DefSubclassProc(window, message, wParam, lParam);
}

// Runs the whole dialog and returns 0 however it was closed.
int RunWin32SettingsDialog(const SaverPaths& paths, const TextValues& texts, SaverPlatform& platform) {
    const DialogFiles files{paths.UserSettingsPath, paths.SettingsTxtPath, paths.TextTxtPath};
    INITCOMMONCONTROLSEX controls{};
    controls.dwSize = sizeof(controls);
    controls.dwICC = ICC_BAR_CLASSES | ICC_STANDARD_CLASSES;
    // Needed before the view is built, because BuildControls creates track bars from the
    // common-controls library.
    InitCommonControlsEx(&controls);
    Win32AdjustmentView view(texts.SaverName, [&platform](const std::string& note) { platform.ReportQuietly(note); });
    // Declared after the view so that it is destroyed first and does not outlive the view it was
    // given.
    AdjustmentDialog dialog(view, files, texts.SaverName, texts.WebSiteUrl);
    dialog.Adjustment_FormCreate();
    dialog.Adjustment_FormShow();
    RunMessageLoop(view, dialog);
    return 0;
}

}  // namespace drellion
