// Shared pieces of the GTK dialog windows: the look, pixel placement scaled with the display's
// text resolution, and the embedded pictures as GTK images.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <string_view>

#include "settings/dialog_layout.h"

namespace drellion {

// Places widgets on a GtkFixed at positions given in pixels at 96 dpi.
class FixedLayout {
public:
    // A layout on `fixed` whose pixels are multiplied by `scale`.
    FixedLayout(GtkWidget* fixed, double scale) : fixed_(fixed), scale_(scale) {}

    // A length in pixels at 96 dpi, scaled to the display.
    int Px(int pixels) const;
    // Puts `widget` at its place in the client area; returns the widget.
    GtkWidget* Place(GtkWidget* widget, const LayoutRect& place) const;
    // Moves a widget already placed to another place.
    void Move(GtkWidget* widget, const LayoutRect& place) const;
    // The size of a label's text in its font, in 96-dpi pixels rounded up.
    TextSize Measure(GtkWidget* label) const;

private:
    GtkWidget* fixed_;
    double scale_;
};

// The factor from the dialogs' 96-dpi pixels to the display's: its text resolution / 96.
double DialogScale();

// Installs the dialogs' style sheet (font, compact controls, bevels) for the screen, its pixel
// sizes scaled by `scale`; called once, before the first window.
void InstallDialogStyle(double scale);

// A window of the dialogs' kind: fixed size, the dialogs' style class, and a GtkFixed of
// width × height (96-dpi pixels) as its client area, returned in `fixed`.
GtkWidget* NewDialogWindow(GtkWidget*& fixed, int width, int height, double scale);

// A panel with a lowered two-pixel bevel around an embedded picture stretched to fill it.
// `type` is "BITMAP" (a packed DIB) or "JPEG". A picture that cannot be read leaves the
// panel empty and is told to `report`.
GtkWidget* NewPicturePanel(const FixedLayout& layout, std::string_view name, std::string_view type, int width,
                           int height, const std::function<void(const std::string&)>& report);

// A sunken frame without a caption.
GtkWidget* NewBevel();

// A text label, left-aligned or centred in its width; a text longer than the label's place is
// shortened with an ellipsis instead of spilling out.
GtkWidget* NewLabel(bool centred);

// Sets the text of a label, button, check box, radio button or frame, or a window's title.
void SetWidgetCaption(GtkWidget* widget, const char* text);

// The Windows virtual-key code of a GDK key press for Escape, letters and digits; 0 for
// any other key.
int VirtualKeyOf(const GdkEventKey* event);

}  // namespace drellion
