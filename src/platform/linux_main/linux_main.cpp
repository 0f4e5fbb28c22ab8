// Entry point of the Linux saver: the hack contract of screen lockers first, then the
// screen-saver command line on the Wayland shell (on a Wayland desktop) or the X11 one.
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "display/server_key.h"
#include "files/saver_paths.h"
#include "platform/linux/linux_screen_saver_service.h"
#include "platform/linux/linux_shared_record.h"
#include "platform/linux/linux_show_child.h"
#include "platform/wayland/wayland_idle.h"
#include "platform/wayland/wayland_saver_platform.h"
#include "platform/linux/linux_signals.h"
#include "platform/x11/x11_full_screen.h"
#include "platform/x11/x11_idle.h"
#include "platform/x11/x11_saver_platform.h"
#include "platform/x11/x11_threads.h"
#include "resources/embedded_resource_table.h"
#include "settings/idle_choice.h"
#include "shell/gamma_watchdog_mode.h"
#include "shell/idle_mode.h"
#include "shell/long_options.h"
#include "shell/shell_choice.h"
#include "shell/start_saver.h"
#include "shell/usage.h"

namespace {

// Prints every embedded resource with its type and size.
int ListResources() {
    for (const drellion::EmbeddedResource& resource : drellion::EmbeddedResources()) {
        std::printf("%-14s %-7s %9zu bytes\n", resource.Name, resource.Type,
                    static_cast<std::size_t>(resource.End - resource.Begin));
    }
    return 0;
}

// Says why the command line cannot run, and where the usage is (not for a window that does
// not exist: the command line was right, the window is gone); the exit code.
int RefuseCommandLine(const std::string& problem, bool hint = true) {
    using namespace drellion;
    X11SaverPlatform({true, 0}).ReportError(problem);
    if (hint) std::fprintf(stderr, "%s\n", MessageText(MessageId::UsageHint).c_str());
    return 1;
}

// One idle process per display: the first takes the display's "idle" lock for its life.
bool ClaimIdleProcess(drellion::LinuxShell shell) {
    using namespace drellion;
    const char* x = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const std::string server = shell == LinuxShell::Wayland
                                   ? WaylandServerKey(wayland ? wayland : "", runtime ? runtime : "")
                                   : XServerKey(x ? x : "", OwnHostName());
    return LockForProcessLife(SharedRecordPath("idle", server));
}

// What keeps the X11 idle process from starting a show: an inhibitor on the session bus, or
// (unless the user file says otherwise) a full-screen window in front.
class X11IdleInhibition final : public drellion::IdleInhibition {
public:
    X11IdleInhibition(drellion::ScreenSaverService& bus, drellion::X11IdleWatch& idle, std::filesystem::path userFile)
        : bus_(bus), idle_(idle), userFile_(std::move(userFile)) {}
    bool Inhibited() override {
        using namespace drellion;
        // The user file is read each time, so that a change applies at the next idle period.
        return bus_.Inhibited() ||
               (ReadIdleChoice(userFile_).SkipsFullScreen && FocusedWindowIsFullScreen(idle_.TheDisplay()));
    }

private:
    drellion::ScreenSaverService& bus_;
    drellion::X11IdleWatch& idle_;
    std::filesystem::path userFile_;
};

// The show in a child process; its exit code, or 1 after saying why it could not start.
int RunIdleShow(drellion::SaverPlatform& platform, const drellion::ShowChildWait& wait) {
    using namespace drellion;
    const int code = RunShowChild(wait);
    if (code >= 0) return code;
    platform.ReportError(MessageText(MessageId::IdleNoShowProcess, {std::strerror(errno)}));
    return 1;
}

// "--idle MINUTES": a show after each idle period of the user's, as the X server or the
// compositor tells it; the shows run as child processes of this one.
int RunIdle(const std::string& minutes, drellion::LinuxShell shell) {
    using namespace drellion;
    X11SaverPlatform platform({true, 0});
    const auto timeoutMs = ParseIdleMinutes(minutes);
    if (!timeoutMs) {
        platform.ReportError(MessageText(MessageId::IdleBadMinutes, {minutes}));
        return 1;
    }
    if (!ClaimIdleProcess(shell)) {
        platform.ReportError(MessageText(MessageId::IdleAlreadyRunning));
        return 0;
    }
    const auto report = [&platform](const std::string& failure) { platform.ReportError(failure); };
    try {
        if (shell == LinuxShell::Wayland) {
            // The compositor withholds its idle notices while a client inhibits idling.
            WaylandIdleWatch idle(*timeoutMs);
            return RunIdleMode(idle, [&platform] { return RunIdleShow(platform, &PollShowChild); }, report);
        }
        X11IdleWatch idle(*timeoutMs);
        ScreenSaverService bus([&idle] { idle.RestartCount(); });
        X11IdleInhibition inhibition(bus, idle, SaverPaths::In(platform.DataDir()).UserSettingsPath);
        const auto show = [&] {
            bus.SetActive(true);
            const int code = RunIdleShow(platform, [&idle](int pidfd) { idle.WaitForChild(pidfd); });
            bus.SetActive(false);
            return code;
        };
        return RunIdleMode(idle, show, report, &inhibition);
    } catch (const ShowStartError& error) {
        platform.ReportError(error.what());
        return 1;
    }
}

// Keeps the libraries (SDL's request for a realtime audio thread, GTK's accessibility bridge)
// from autolaunching a session bus, whose dbus-launch and dbus-daemon would outlive the run:
// without a bus address they use the user's bus in the runtime folder, or none at all.
void UseNoAutolaunchedSessionBus() {
    const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (given && *given) return;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    struct stat bus {};
    if (runtime && runtime[0] == '/' && stat((std::string(runtime) + "/bus").c_str(), &bus) == 0 &&
        S_ISSOCK(bus.st_mode) && bus.st_uid == geteuid()) {
        std::string address = "unix:path=";
        for (const char c : std::string(runtime) + "/bus") {
            // D-Bus addresses escape every byte but letters, digits and "-_/.\\*" as %XX.
            if (std::isalnum(static_cast<unsigned char>(c)) || std::strchr("-_/.\\*", c)) {
                address += c;
            } else {
                char escaped[4];
                std::snprintf(escaped, sizeof escaped, "%%%02x", static_cast<unsigned char>(c));
                address += escaped;
            }
        }
        setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    } else {
        setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    }
}

// Runs the mode the arguments ask for.
int Run(const std::vector<std::string>& arguments) {
    using namespace drellion;
    UseNoAutolaunchedSessionBus();
    if (arguments.size() == 1 && arguments[0] == "--list-resources") return ListResources();
    if (IsGammaWatchdogLaunch(arguments)) {
        // The watchdog keeps the default signal actions (a stop request is not its show's
        // end) and none of the show's files.
        close_range(3, ~0U, 0);
        X11SaverPlatform platform({true, 0});
        return RunGammaWatchdog(arguments, platform);
    }
    InstallStopSignals();
    if (const auto answer = AnswerInfoRequest(arguments)) {
        std::fputs(answer->c_str(), stdout);
        return 0;
    }
    // A command line that cannot be understood says so and starts nothing.
    if (const auto problem = LongOptionProblem(arguments)) return RefuseCommandLine(*problem);
    std::optional<HackArguments> hack;
    try {
        hack = ParseHackArguments(arguments, std::getenv("XSCREENSAVER_WINDOW"));
    } catch (const HackArgumentError& error) {
        return RefuseCommandLine(error.what(), error.Id() != MessageId::NoSuchWindow);
    }
    if (hack) {
        X11SaverPlatform platform({false, hack->RootWindow ? 0 : hack->Window});
        return StartHackShow(*hack, platform);
    }
    // Screen lockers' hacks and the gamma watchdog are X11's; the saver's own modes run
    // natively on a Wayland compositor.
    const ShellChoice choice = ChooseShell(arguments, std::getenv("WAYLAND_DISPLAY"));
    if (IsIdleLaunch(choice.Arguments)) return RunIdle(choice.Arguments[1], choice.Shell);
    if (choice.Shell == LinuxShell::Wayland) {
        WaylandSaverPlatform platform(std::make_unique<X11SaverPlatform>(X11ShowTarget{true, 0}));
        return StartSaver(choice.Arguments, platform);
    }
    X11SaverPlatform platform({true, 0});
    return StartSaver(choice.Arguments, platform);
}

}  // namespace

// Starts the saver; every failure ends with a one-line message and exit code 1.
int main(int argc, char** argv) {
    // The pictures pass through buffers of a few MB on their way to the GPU. glibc would raise
    // its mmap threshold past their size after the first is freed, and keep each later one in
    // a heap that stays resident; a fixed threshold gives every one back when freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // Before any other Xlib call: the show's quick end reads the event queue and gives the
    // ramps back from a thread of its own while the main thread may be inside GLX.
    drellion::PrepareXlibForThreads();
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        // A hack's command line that cannot be understood, or a failure nobody expected.
        drellion::X11SaverPlatform({true, 0}).ReportError(error.what());
        return 1;
    }
}
