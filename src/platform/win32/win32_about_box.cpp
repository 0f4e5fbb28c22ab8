// The About box's window: two framed logos, centred credit lines and an OK button.
#include "platform/win32/win32_about_box.h"

#include <commctrl.h>

#include <stdexcept>

#include "platform/win32/win32_dialog_layout.h"
#include "dialog/about_box.h"
#include "settings/dialog_layout.h"

namespace drellion {
namespace {

using enum AboutControl;

// Window class of the box.
constexpr const wchar_t* BoxClassName = L"Drellion_About_Form";
// Fixed single border and a caption without any buttons.
constexpr DWORD BoxStyle = WS_POPUP | WS_CAPTION;
// WS_EX_CONTROLPARENT lets keyboard navigation between controls go into the window's children.
constexpr DWORD BoxExStyle = WS_EX_CONTROLPARENT;
// Command identifier of the OK button.
constexpr int OkId = 1;
// Registers the box's window class once.
void RegisterBoxClass(WNDPROC procedure) {
    // The lambda runs on the first call alone, so `procedure` of a later call is not looked at.
    // The outcome is kept as well: after a failed registration each later call throws again
    // without a new try. A class that already exists counts as success.
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
        // Windows expects a system colour here as its index plus one, so that colour 0 can be told
        // from a null brush.
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        windowClass.lpszClassName = BoxClassName;
        return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) throw SaverError(MessageId::AboutClassNotRegistered);
}

}  // namespace

Win32AboutView::Win32AboutView(HWND owner, UINT dpi, std::function<void(const std::string&)> report)
    : owner_(owner), report_(std::move(report)) {
    RegisterBoxClass(BoxProc);
    // The returned handle is not needed: `this` travels as the creation parameter, and BoxProc
    // stores the handle in window_ at WM_NCCREATE, so messages sent during creation already find
    // it. If creation fails after that, WM_NCDESTROY sets window_ back to null, which the next
    // test sees. The zero size lasts until Layout.
    CreateWindowExW(BoxExStyle, BoxClassName, L"", BoxStyle, 0, 0, 0, 0, owner, nullptr, GetModuleHandleW(nullptr),
                    this);
    if (!window_) throw SaverError(MessageId::AboutWindowNotMade);
    // The form sits in the same table as its controls, so SetCaption reaches the window's own
    // title through Control() too.
    controls_[static_cast<std::size_t>(About_Form)] = window_;
    BuildControls();
    Layout(dpi);
}

Win32AboutView::~Win32AboutView() {
    // Destroying the window sends messages to BoxProc and ButtonProc. With the presenter cleared
    // first, none of them calls into it. The fonts go last, since the controls use them as long as
    // they exist.
    presenter_ = nullptr;
    if (window_) DestroyWindow(window_);
    if (labelFont_) DeleteObject(labelFont_);
    if (buttonFont_) DeleteObject(buttonFont_);
}

void Win32AboutView::BuildControls() {
    for (const AboutRow& row : AboutLayout()) {
        HWND control = nullptr;
        switch (row.Kind) {
            // The form row is the window itself, which the constructor has already made.
            case ControlKind::Form: continue;
            case ControlKind::Bevel:
                control = CreateControl(window_, WC_STATICW, SS_ETCHEDFRAME | WS_CLIPSIBLINGS, 0, -1);
                break;
            case ControlKind::Label:
            case ControlKind::CentredLabel:
                control = CreateControl(window_, WC_STATICW,
                                        (row.Kind == ControlKind::Label ? SS_LEFT : SS_CENTER) | SS_NOPREFIX |
                                            SS_ENDELLIPSIS,
                                        0, -1);
                break;
            case ControlKind::Button:
                // OkId is what HandleMessage looks for in WM_COMMAND. The other controls carry -1,
                // so they are not taken for the button.
                control = CreateControl(window_, WC_BUTTONW, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP, 0, OkId);
                // ShowBox gives the focus to the button, so key messages go to it and not to the
                // box. The subclass procedure sees them there, with the view passed as its
                // reference data.
                SetWindowSubclass(control, ButtonProc, 1, reinterpret_cast<DWORD_PTR>(this));
                break;
            case ControlKind::Picture:
                control = row.Id == Image1 ? CreatePicturePanel(window_, "ABOUT_LOGO", "JPEG", -1, report_)
                                           : CreatePicturePanel(window_, "LOGO_ABOUT", "BITMAP", -1, report_);
                break;
            case ControlKind::GroupBox:
            case ControlKind::TrackBar:
            case ControlKind::CheckBox:
            case ControlKind::RadioButton:
            case ControlKind::Choice:
            case ControlKind::Number: continue;  // the box has none
        }
        controls_[static_cast<std::size_t>(row.Id)] = control;
    }
    // The frame lies beneath everything it surrounds.
    SetWindowPos(Control(Bevel1), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Runs once from the constructor and again whenever the box's DPI changes, so it has to replace
// fonts that are already in use.
void Win32AboutView::Layout(UINT dpi) {
    dpi_ = dpi;
    const DialogScale scale(dpi);
    HFONT labelFont = CreateDialogFont(L"Tahoma", dpi);
    HFONT buttonFont = CreateDialogFont(L"MS Sans Serif", dpi);
    for (const AboutRow& row : AboutLayout()) {
        if (row.Kind == ControlKind::Form) continue;
        PlaceControl(Control(row.Id), FormPlace(row.Id), scale, row.Kind == ControlKind::Button ? buttonFont : labelFont);
    }
    // The old fonts may go only now: the loop above has given each control its new font, and a
    // control does not keep a copy of the font it is sent. On the first run both are null.
    if (labelFont_) DeleteObject(labelFont_);
    if (buttonFont_) DeleteObject(buttonFont_);
    labelFont_ = labelFont;
    buttonFont_ = buttonFont;
    // Labels take the width their texts need in this font.
    for (const AboutRow& row : AboutLayout()) {
        if (IsLabel(row.Kind)) FitLabel(row.Id);
    }
    // The layout table gives the size of the client area, while SetWindowPos takes the outer size,
    // so the border and caption are added.
    const SIZE frame = FrameSize(BoxStyle, BoxExStyle, dpi);
    SetWindowPos(window_, nullptr, 0, 0, scale.Px(AboutClientWidth) + frame.cx, scale.Px(AboutClientHeight) + frame.cy,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(window_, nullptr, TRUE);
}

void Win32AboutView::FitLabel(AboutControl label) {
    HWND control = Control(label);
    // Before the first Layout there is no font to measure with, and after the window is destroyed
    // Control() gives null. Both cases leave the label alone.
    if (!control || !labelFont_) return;
    const DialogScale scale(dpi_);
    PlaceControl(control, FittedLabelPlace(label, MeasureText(control, labelFont_, scale)), scale, labelFont_);
}

void Win32AboutView::Connect(AboutBox& presenter) {
    presenter_ = &presenter;
}

void Win32AboutView::SetCaption(AboutControl control, const std::string& text) {
    HWND window = Control(control);
    const ControlKind kind = RowOf(control).Kind;
    // Pictures and the frame show no text. A null window means the box is already destroyed, so a
    // late caption is dropped.
    if (!window || kind == ControlKind::Picture || kind == ControlKind::Bevel) return;
    // A button would take an ampersand as the mark of a shortcut letter, so its text is set as
    // literal. The labels have SS_NOPREFIX and need no such care.
    SetControlText(window, text, kind == ControlKind::Button);
    if (IsLabel(kind)) FitLabel(control);
}

void Win32AboutView::ShowBox() {
    if (!window_) return;
    RECT ownerRect, box, whole, work;
    GetWindowRect(owner_, &ownerRect);
    GetWindowRect(window_, &box);
    MonitorAreas(owner_, whole, work);
    // Centred over the owner but kept inside the work area of the owner's monitor, so the taskbar
    // does not cover it. The size comes from the window as Layout left it.
    const POINT corner = CentreOn(ownerRect, SIZE{box.right - box.left, box.bottom - box.top}, work);
    SetWindowPos(window_, HWND_TOP, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(window_);
    SetFocus(Control(Button_Bout_OK));
    // The first credit line is drawn at once, before the next message.
    UpdateWindow(window_);
}

void Win32AboutView::CloseBox() {
    // DestroyWindow brings WM_NCDESTROY, where BoxProc nulls window_ and the control table. A
    // second call, ShowBox or the destructor then finds no window and leaves it at that. The fonts
    // stay until the destructor.
    presenter_ = nullptr;
    if (window_) DestroyWindow(window_);
}

LRESULT Win32AboutView::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT shared = 0;
    // The messages common to both dialogs come first: colours, dragging by the background and DPI
    // changes. A DPI change comes back here as a call of Layout.
    if (HandleDialogWindowMessage(window_, message, wParam, lParam, [this](UINT dpi) { Layout(dpi); }, shared)) {
        return shared;
    }
    switch (message) {
        case WM_COMMAND:
            // A nonzero lParam is the handle of the control that sent the command; menus and
            // accelerators send 0 there. After CloseBox the presenter is null and a click does
            // nothing.
            if (LOWORD(wParam) == OkId && HIWORD(wParam) == BN_CLICKED && lParam != 0 && presenter_) {
                presenter_->Button_Bout_OKClick();
            }
            return 0;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (presenter_) presenter_->About_FormKeyDown(static_cast<int>(wParam));
            return 0;
        // The message is not passed on to DefWindowProcW, which would destroy the window by
        // itself. Closing is left to the presenter.
        case WM_CLOSE:
            if (presenter_) presenter_->About_FormClose();
            return 0;
        default: return DefWindowProcW(window_, message, wParam, lParam);
    }
}

LRESULT CALLBACK Win32AboutView::BoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32AboutView* view = DialogViewOf<Win32AboutView>(window, message, lParam);
    if (!view) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCCREATE) view->window_ = window;
    // This is the last message the window gets. Its handles are forgotten here, so code that runs
    // later sees null instead of a dead window.
    if (message == WM_NCDESTROY) {
        view->window_ = nullptr;
        view->controls_.fill(nullptr);
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return view->HandleMessage(message, wParam, lParam);
}

LRESULT CALLBACK Win32AboutView::ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                            DWORD_PTR self) {
    auto* view = reinterpret_cast<Win32AboutView*>(self);
    if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && view->presenter_) {
        view->presenter_->About_FormKeyDown(static_cast<int>(wParam));
        // The presenter may have closed the box during the call. window_ is null then, and the
        // button's handle must not go on to DefSubclassProc. `view` itself must outlive the call,
        // as it is read here.
        if (!view->window_) return 0;  // the button is gone with the box
    }
    // A subclass has to be taken off before its window is gone.
    if (message == WM_NCDESTROY) RemoveWindowSubclass(window, ButtonProc, id);
    return DefSubclassProc(window, message, wParam, lParam);
}

}  // namespace drellion
