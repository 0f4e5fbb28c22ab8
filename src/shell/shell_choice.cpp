// The choice of the Linux shell.
#include "shell/shell_choice.h"

namespace drellion {

ShellChoice ChooseShell(std::vector<std::string> arguments, const char* waylandDisplay) {
    ShellChoice choice;
    // Only the first argument counts: with "--root --x11" both stay in the list and the display
    // test below still picks the shell.
    if (!arguments.empty() && arguments.front() == "--x11") {
        arguments.erase(arguments.begin());
    } else if (waylandDisplay && waylandDisplay[0] != '\0') {
        choice.Shell = LinuxShell::Wayland;
    }
    choice.Arguments = std::move(arguments);
    return choice;
}

}  // namespace drellion
