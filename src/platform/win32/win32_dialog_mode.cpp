// The settings-dialog mode on Windows: the dialog's window runs its message loop until it closes.
#include <windows.h>

#include <commctrl.h>

#include <exception>
#include <string>

#include "platform/win32/win32_dialog_view.h"
#include "platform/win32/win32_dialogs.h"
#include "platform/win32/win32_text.h"
#include "dialog/adjustment_dialog.h"

namespace drellion {
namespace {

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

}  // namespace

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
