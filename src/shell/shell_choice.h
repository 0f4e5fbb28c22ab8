// Which Linux shell runs the saver: the Wayland one on a Wayland desktop, X11 otherwise or when
// asked for with "--x11".
#pragma once

#include <string>
#include <vector>

namespace drellion {

enum class LinuxShell { X11, Wayland };

// The shell and the arguments left for it.
struct ShellChoice {
    LinuxShell Shell = LinuxShell::X11;
    std::vector<std::string> Arguments;
};

// A leading "--x11" forces X11 (and is taken off); otherwise a non-empty `waylandDisplay`
// (WAYLAND_DISPLAY) chooses Wayland.
ShellChoice ChooseShell(std::vector<std::string> arguments, const char* waylandDisplay);

}  // namespace drellion
