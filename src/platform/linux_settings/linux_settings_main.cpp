// Entry point of drellion-settings, the program of the settings dialog (GTK 3, on X11 and
// Wayland alike): drellion replaces itself by it for the dialog's modes, so that the show's
// start maps none of GTK's many libraries. Its command line is the saver's: argv[0] the saver's
// own path (for the autostart entry and the idle process), then the saver's arguments.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "platform/gtk/gtk_settings_dialog.h"
#include "platform/linux/linux_autostart.h"
#include "platform/linux/linux_idle_startup.h"
#include "platform/linux_main/linux_saver_run.h"
#include "platform/x11/x11_saver_daemon.h"
#include "platform/x11/x11_threads.h"
#include "shell/command_line.h"
#include "shell/shell_choice.h"

namespace {

// The GTK dialog of the saver at `program`, its idle row writing that program into the
// autostart entry and starting it for the session.
drellion::SettingsDialogRunner GtkDialogOf(const std::filesystem::path& program) {
    using namespace drellion;
    return [program](const SaverPaths& paths, const TextValues& texts, SaverPlatform& platform) {
        const auto daemon = [] {
            if (XScreenSaverDaemonRuns()) return SessionSaverDaemon::XScreenSaver;
            return MateScreenSaverOnSessionBus() ? SessionSaverDaemon::MateScreenSaver : SessionSaverDaemon::NoDaemon;
        };
        LinuxIdleStartup idleStartup(
            XdgIdleStartup(AutostartEntryPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")), program), program,
            daemon);
        return RunGtkSettingsDialog(paths, texts, platform, idleStartup);
    };
}

}  // namespace

int main(int argc, char** argv) {
    using namespace drellion;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (argc < 1 || argv[0][0] != '/' ||
        !IsSettingsLaunch(ChooseShell(arguments, std::getenv("WAYLAND_DISPLAY")).Arguments)) {
        std::fprintf(stderr, "drellion-settings: run by drellion for its settings dialog, not by itself\n");
        return 1;
    }
    PrepareXlibForThreads();
    try {
        return RunSaver(arguments, {argv[0], GtkDialogOf(argv[0])});
    } catch (const std::exception& error) {
        X11SaverPlatform({true, 0}).ReportError(error.what());
        return 1;
    }
}
