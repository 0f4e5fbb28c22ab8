// The settings-dialog mode on Linux: GTK 3 runs the dialog until it closes.
#include <glib-unix.h>
#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>

#include "platform/x11/gtk_adjustment_view.h"
#include "platform/x11/gtk_dialog_layout.h"
#include "platform/x11/x11_dialog_modes.h"
#include "dialog/adjustment_dialog.h"

namespace drellion {
namespace {

// SIGTERM, SIGINT and SIGHUP close the dialog the normal way (without saving).
gboolean OnTerminate(gpointer presenter) {
    // The dialog is closed through the presenter, and the source stays installed, so its id is
    // still valid when RunGtkSettingsDialog removes it after the loop.
    static_cast<AdjustmentDialog*>(presenter)->Adjustment_FormClose();
    return G_SOURCE_CONTINUE;
}

}  // namespace

int RunGtkSettingsDialog(const SaverPaths& paths, const TextValues& texts) {
    const DialogFiles files{paths.UserSettingsPath, paths.SettingsTxtPath, paths.TextTxtPath};
    g_set_prgname("drellion");
    // Unlike gtk_init, this call returns on failure instead of ending the process, so the message
    // and exit code 1 are possible.
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "drellion: the settings dialog needs an X display (is DISPLAY set?)\n");
        return 1;
    }
    g_set_application_name(texts.SaverName.c_str());

    const double scale = DialogScale();
    InstallDialogStyle(scale);
    GtkAdjustmentView view(scale, texts.SaverName);
    AdjustmentDialog dialog(view, files, texts.SaverName, texts.WebSiteUrl);
    guint signalSources[3] = {};
    const int signals[3] = {SIGTERM, SIGINT, SIGHUP};
    // GLib runs OnTerminate from the main loop and not inside the signal handler, so it may call
    // GTK freely.
    for (int i = 0; i < 3; ++i) signalSources[i] = g_unix_signal_add(signals[i], OnTerminate, &dialog);

    dialog.Adjustment_FormCreate();
    dialog.Adjustment_FormShow();
    // If the dialog closed during the two calls above, the loop is not entered: a quit asked for
    // before gtk_main starts would not end it.
    if (!view.IsClosed()) gtk_main();

    // The sources hold a pointer to `dialog`, so they go before it is destroyed on return.
    for (const guint source : signalSources) g_source_remove(source);
    return 0;
}

}  // namespace drellion
