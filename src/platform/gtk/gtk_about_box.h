// The About box as a GTK 3 window.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <functional>

#include "platform/platform.h"

namespace drellion {

// The About box's window, owned by the settings dialog's window.
class GtkAboutView final : public AboutView {
public:
    // Builds the box (hidden) for `owner` at the dialogs' scale.
    GtkAboutView(GtkWindow* owner, double scale, std::function<void(const std::string&)> report);
    ~GtkAboutView() override;
    GtkAboutView(const GtkAboutView&) = delete;
    GtkAboutView& operator=(const GtkAboutView&) = delete;

    void Connect(AboutBox& presenter) override;
    void SetCaption(AboutControl control, const std::string& text) override;
    void ShowBox() override;
    void CloseBox() override;

private:
    // Builds the controls of the layout table on the client area.
    void BuildControls();

    // Any key on the box or its button closes it.
    static gboolean OnKeyPress(GtkWidget* widget, GdkEventKey* event, gpointer self);
    // A mouse button on the box or its pictures drags it.
    static gboolean OnButtonPress(GtkWidget* widget, GdkEventButton* event, gpointer self);
    // The OK button.
    static void OnOkClicked(GtkButton* button, gpointer self);
    // The window system asks the box to close.
    static gboolean OnDelete(GtkWidget* widget, GdkEvent* event, gpointer self);

    double scale_;
    std::function<void(const std::string&)> report_;  // notes about pictures that cannot be read
    GtkWidget* window_ = nullptr;
    GtkWidget* fixed_ = nullptr;  // the client area
    std::array<GtkWidget*, AboutControlCount> widgets_{};
    AboutBox* presenter_ = nullptr;
};

}  // namespace drellion
