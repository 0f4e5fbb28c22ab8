// The Linux program picks its shell: Wayland on a Wayland desktop, X11 otherwise or on request.
#include "shell/shell_choice.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

TEST(ShellChoice, WaylandDisplayChoosesWaylandAndALeadingX11OptionForcesX11) {
    struct Case {
        const char* What;
        std::vector<std::string> Arguments;
        const char* WaylandDisplay;
        LinuxShell Shell;
        std::vector<std::string> Left;
    };
    // An empty WAYLAND_DISPLAY counts as none. Only a first --x11 is taken: it forces X11 and is
    // removed, so --x11 /s leaves /s, while /s --x11 comes back whole and the desktop decides.
    const Case cases[] = {
        {"a Wayland desktop", {"/s"}, "wayland-0", LinuxShell::Wayland, {"/s"}},
        {"an X11 desktop", {"/s"}, nullptr, LinuxShell::X11, {"/s"}},
        {"WAYLAND_DISPLAY set but empty", {"/s"}, "", LinuxShell::X11, {"/s"}},
        {"--x11 on a Wayland desktop", {"--x11", "/s"}, "wayland-0", LinuxShell::X11, {"/s"}},
        {"--x11 alone: the settings dialog", {"--x11"}, "wayland-0", LinuxShell::X11, {}},
        {"--x11 anywhere else is the mode's business", {"/s", "--x11"}, "wayland-0", LinuxShell::Wayland,
         {"/s", "--x11"}},
        {"no arguments", {}, "wayland-1", LinuxShell::Wayland, {}},
    };
    for (const Case& c : cases) {
        const ShellChoice choice = ChooseShell(c.Arguments, c.WaylandDisplay);
        EXPECT_EQ(choice.Shell, c.Shell) << c.What;
        // Checked apart from the shell, because a right choice that still kept the leading --x11
        // would hand the mode an argument that is not its own.
        EXPECT_EQ(choice.Arguments, c.Left) << c.What;
    }
}

}  // namespace
}  // namespace drellion
