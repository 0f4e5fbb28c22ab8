// The idle mode's waiting process: the idle source of the shell, the session bus's
// org.freedesktop.ScreenSaver and the full-screen check on X11, one process per display, and
// the shows as child processes. Nothing here draws or plays, so the program that links only
// this stays small.
#include "platform/linux_main/linux_idle_run.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>

#include "files/messages.h"
#include "files/saver_paths.h"
#include "platform/linux/linux_data_dir.h"
#include "platform/linux/linux_idle_process.h"
#include "platform/linux/linux_screen_saver_service.h"
#include "platform/linux/linux_show_child.h"
#include "platform/wayland/wayland_idle.h"
#include "platform/x11/x11_full_screen.h"
#include "platform/x11/x11_idle.h"
#include "settings/idle_choice.h"
#include "shell/idle_mode.h"

namespace drellion {
namespace {

// One line on the error output, as the saver's other modes say things.
void Report(const std::string& message) {
    std::fprintf(stderr, "drellion: %s\n", message.c_str());
}

// What keeps the X11 idle process from starting a show: an inhibitor on the session bus, or
// (unless the user file says otherwise) a full-screen window in front.
class X11IdleInhibition final : public IdleInhibition {
public:
    X11IdleInhibition(ScreenSaverService& bus, X11IdleWatch& idle, std::filesystem::path userFile)
        : bus_(bus), idle_(idle), userFile_(std::move(userFile)) {}
    bool Inhibited() override {
        // The user file is read each time, so that a change applies at the next idle period.
        return bus_.Inhibited() ||
               (ReadIdleChoice(userFile_).SkipsFullScreen && FocusedWindowIsFullScreen(idle_.TheDisplay()));
    }

private:
    ScreenSaverService& bus_;
    X11IdleWatch& idle_;
    std::filesystem::path userFile_;
};

// The show in a child process; its exit code, or 1 after saying why it could not start.
int RunIdleShow(const std::string& program, const ShowChildWait& wait) {
    const int code = RunShowChild(program, wait);
    if (code >= 0) return code;
    Report(MessageText(MessageId::IdleNoShowProcess, {std::strerror(errno)}));
    return 1;
}

}  // namespace

const char* ShellName(LinuxShell shell) {
    return shell == LinuxShell::Wayland ? "wayland" : "x11";
}

LinuxShell ShellNamed(const std::string& name) {
    return name == "wayland" ? LinuxShell::Wayland : LinuxShell::X11;
}

int RunIdle(const std::string& minutes, LinuxShell shell, const std::string& program) {
    const auto timeoutMs = ParseIdleMinutes(minutes);
    if (!timeoutMs) {
        Report(MessageText(MessageId::IdleBadMinutes, {minutes}));
        return 1;
    }
    // One idle process per display: the first takes the display's lock for its life, and
    // writes who it is into its record for the settings dialog.
    if (!ClaimIdleRecord(IdleRecordPath(shell), *timeoutMs)) {
        Report(MessageText(MessageId::IdleAlreadyRunning));
        return 0;
    }
    try {
        if (shell == LinuxShell::Wayland) {
            // The compositor withholds its idle notices while a client inhibits idling.
            WaylandIdleWatch idle(*timeoutMs);
            return RunIdleMode(idle, [&program] { return RunIdleShow(program, &PollShowChild); }, Report);
        }
        X11IdleWatch idle(*timeoutMs);
        ScreenSaverService bus([&idle] { idle.RestartCount(); });
        const auto userFile =
            SaverPaths::In(LinuxDataDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"))).UserSettingsPath;
        X11IdleInhibition inhibition(bus, idle, userFile);
        const auto show = [&] {
            bus.SetActive(true);
            const int code = RunIdleShow(program, [&idle](int pidfd) { idle.WaitForChild(pidfd); });
            bus.SetActive(false);
            return code;
        };
        return RunIdleMode(idle, show, Report, &inhibition);
    } catch (const SaverError& error) {
        Report(error.what());
        return 1;
    }
}

}  // namespace drellion
