// What the settings dialog's and the About box's presenters ask of a window system's widgets.
#pragma once

#include <memory>
#include <string>

#include "settings/dialog_controls.h"
#include "settings/settings_table.h"

namespace drellion {

class AboutBox;
class AdjustmentDialog;

// The About box's window and controls.
class AboutView {
public:
    virtual ~AboutView() = default;

    // Routes the box's events (keys, the OK button, a close request) to `presenter`.
    virtual void Connect(AboutBox& presenter) = 0;
    // Sets the caption of the box (its title) or of one of its controls.
    virtual void SetCaption(AboutControl control, const std::string& text) = 0;
    // Shows the box, centred on the dialog, without blocking the dialog.
    virtual void ShowBox() = 0;
    // Closes the box for good; no event of it reaches the presenter afterwards.
    virtual void CloseBox() = 0;
};

// The settings dialog's window and controls.
class AdjustmentView {
public:
    virtual ~AdjustmentView() = default;

    // Routes the dialog's events to `presenter`.
    virtual void Connect(AdjustmentDialog& presenter) = 0;
    // Sets the caption of the dialog (its title) or the text of one of its controls.
    virtual void SetCaption(AdjustmentControl control, const std::string& text) = 0;
    // Shows a setting's value in its control (track-bar position, or 0 / 1 for a check box or
    // radio button) without reporting it back as a change.
    virtual void SetValue(SettingId setting, int value) = 0;
    // Enables or disables a control.
    virtual void SetEnabled(AdjustmentControl control, bool enabled) = 0;
    // Shows the dialog in front with the focus on Button_OK.
    virtual void ShowForm() = 0;
    // Shows an error message over the dialog and waits until the user has read it.
    virtual void ShowError(const std::string& message) = 0;
    // Opens a checked http or https address in the desktop's browser; failures stay silent.
    virtual void OpenWebAddress(const std::string& address) = 0;
    // A new, not yet shown About box owned by the dialog.
    virtual std::unique_ptr<AboutView> CreateAboutView() = 0;
    // Closes the dialog window; this ends the dialog mode.
    virtual void CloseForm() = 0;
};

}  // namespace drellion
