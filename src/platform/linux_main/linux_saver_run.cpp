// The saver's modes on Linux: the hack contract of screen lockers first, then the screen-saver
// command line on the Wayland shell (on a Wayland desktop) or the X11 one.
#include "platform/linux_main/linux_saver_run.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "files/saver_paths.h"
#include "platform/linux/linux_session_bus.h"
#include "platform/linux/linux_signals.h"
#include "platform/linux_main/linux_idle_run.h"
#include "platform/wayland/wayland_saver_platform.h"
#include "resources/embedded_resource_table.h"
#include "shell/command_line.h"
#include "shell/gamma_watchdog_mode.h"
#include "shell/hack_arguments.h"
#include "shell/idle_mode.h"
#include "shell/long_options.h"
#include "shell/shell_choice.h"
#include "shell/start_saver.h"
#include "shell/usage.h"

namespace drellion {
namespace {

// Prints every embedded resource with its type and size.
int ListResources() {
    for (const EmbeddedResource& resource : EmbeddedResources()) {
        std::printf("%-14s %-7s %9zu bytes\n", resource.Name, resource.Type,
                    static_cast<std::size_t>(resource.End - resource.Begin));
    }
    return 0;
}

// Says why the command line cannot run, and where the usage is (not for a window that does
// not exist: the command line was right, the window is gone); the exit code.
int RefuseCommandLine(const std::string& problem, bool hint = true) {
    X11SaverPlatform({true, 0}).ReportError(problem);
    if (hint) std::fprintf(stderr, "%s\n", MessageText(MessageId::UsageHint).c_str());
    return 1;
}

// Where drellion-idle is beside the saver `program`: in the same folder (a build), else in
// ../libexec/drellion (an install in bin/).
std::vector<std::filesystem::path> IdleHelperPlaces(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    return {folder / "drellion-idle", folder.parent_path() / "libexec" / "drellion" / "drellion-idle"};
}

// "--idle MINUTES": the waiting process becomes drellion-idle, which links only what waiting
// needs; where that program is missing this one waits itself. The shows run as child
// processes of the waiting one.
int StartIdle(const std::string& minutes, LinuxShell shell, const std::filesystem::path& program) {
    if (!program.empty()) {
        std::string self = program.string();
        std::string option = "--idle";
        std::string count = minutes;
        std::string shellName = ShellName(shell);
        char* arguments[] = {self.data(), option.data(), count.data(), shellName.data(), nullptr};
        for (const std::filesystem::path& helper : IdleHelperPlaces(program)) {
            // Only returns when the program cannot be started.
            if (access(helper.c_str(), X_OK) == 0) execv(helper.c_str(), arguments);
        }
    }
    return RunIdle(minutes, shell, program.empty() ? std::string("/proc/self/exe") : program.string());
}

// A dialog mode: this process becomes drellion-settings with the same arguments, its argv[0]
// the saver's own path. Returns only where that program cannot be started.
void StartSettingsProgram(const std::vector<std::string>& arguments, const std::filesystem::path& program) {
    if (program.empty()) return;
    std::vector<std::string> texts{program.string()};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> pointers;
    for (std::string& text : texts) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    for (const std::filesystem::path& helper : SettingsProgramPlaces(program)) {
        if (access(helper.c_str(), X_OK) == 0) execv(helper.c_str(), pointers.data());
    }
}

}  // namespace

std::vector<std::filesystem::path> SettingsProgramPlaces(const std::filesystem::path& program) {
    const std::filesystem::path folder = program.parent_path();
    return {folder / "drellion-settings", folder.parent_path() / "libexec" / "drellion" / "drellion-settings"};
}

int RunSaver(const std::vector<std::string>& arguments, const SaverProgram& program) {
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
    if (IsIdleLaunch(choice.Arguments)) return StartIdle(choice.Arguments[1], choice.Shell, program.Path);
    if (!program.Dialog && IsSettingsLaunch(choice.Arguments)) {
        // Nothing is touched before: a first launch keeps the stored settings when no dialog
        // can follow.
        StartSettingsProgram(arguments, program.Path);
        const auto places = SettingsProgramPlaces(program.Path.empty() ? std::filesystem::path("/proc/self/exe") : program.Path);
        X11SaverPlatform({true, 0}).ReportError(MessageText(
            MessageId::DialogProgramMissing, {places[0].parent_path().string(), places[1].parent_path().string()}));
        return 1;
    }
    if (choice.Shell == LinuxShell::Wayland) {
        WaylandSaverPlatform platform(std::make_unique<X11SaverPlatform>(X11ShowTarget{true, 0}, program.Dialog));
        return StartSaver(choice.Arguments, platform);
    }
    X11SaverPlatform platform({true, 0}, program.Dialog);
    return StartSaver(choice.Arguments, platform);
}

}  // namespace drellion
