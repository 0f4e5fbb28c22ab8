// The usage and version texts.
#include "shell/usage.h"

#include "files/saver_paths.h"
#include "files/saver_version.h"
#include "settings/settings_table.h"

namespace drellion {
namespace {

// "from N to M" of a setting's range, from the settings table.
std::string RangeOf(SettingId id) {
    // The setting's number serves as the row index, so the table must keep its rows in SettingId
    // order; a row out of place would print another setting's range.
    const SettingDefinition& row = SettingsTable()[static_cast<std::size_t>(id)];
    return std::to_string(row.Min) + " to " + std::to_string(row.Max);
}

}  // namespace

// Builds the text anew on each call: neighbouring literals join into one, and + is needed only
// where a value is inserted. The volume and gamma ranges and the settings file's name therefore
// follow their definitions, while everything else, such as the 1440-minute limit of --idle, is
// plain text that has to be changed by hand along with the behaviour it describes.
std::string UsageText() {
    return "Usage: drellion [--x11] [MODE]\n"
           "       drellion --idle MINUTES\n"
           "       drellion --root | --window-id ID [OPTION]...\n"
           "\n"
           "Modes (the screen-saver command line):\n"
           "  /s            the full-screen show; any key, a click or a wheel turn ends it\n"
           "  /c, /r, none  the settings dialog\n"
           "  /f, /9        forget the saved settings, then the settings dialog\n"
           "  /p ID         the preview picture inside window ID until that window goes away\n"
           "  /u ID         the show without music; window ID hears of its end\n"
           "\n"
           "On a Wayland desktop (WAYLAND_DISPLAY set) the show runs on the compositor itself:\n"
           "  --x11 MODE     the mode through X11 (Xwayland) instead\n"
           "  --idle MINUTES the show after MINUTES without input (above 0, at most 1440;\n"
           "                 fractions such as 0.5 allowed), ended by input, then again after the\n"
           "                 next idle time; needs a compositor with ext-idle-notify-v1 or\n"
           "                 org_kde_kwin_idle (KWin, sway)\n"
           "\n"
           "In a screen locker's window (XScreenSaver and the like):\n"
           "  --root                         the window in XSCREENSAVER_WINDOW, else the root window\n"
           "  --window-id ID                 window ID (decimal or 0x hex)\n"
           "With them, in any order, the settings of this run; a setting not given takes its\n"
           "default, not the saved one (as a locker's settings pane writes only what differs):\n"
           "  --volume N                     music volume, " + RangeOf(SettingId::Volume) + "\n"
           "  --gamma N                      gamma in per cent, " + RangeOf(SettingId::Gamma) + "\n"
           "  --music, --no-music            play the music or not\n"
           "  --fps, --no-fps                show the FPS counter or not\n"
           "  --mouse-exit, --no-mouse-exit  end on mouse movement or not\n"
           "  --clock, --no-clock            show the clock or not\n"
           "  --clock-12h, --clock-24h       the clock's format\n"
           "  --monitors primary|all         the tunnel on the primary monitor only, or on every one\n"
           "\n"
           "  -h, --help    this text\n"
           "  --version     the version\n"
           "\n"
           "The screen-saver modes and --idle read the settings saved by the settings dialog in\n"
           "$XDG_CONFIG_HOME/drellion/" + std::string(UserSettingsFileName) + " (~/.config/drellion/ by default).\n";
}

// Compares the whole argument, case included, and returns no value when nothing matches, so the
// caller can tell "not a request" from a text to print.
std::optional<std::string> AnswerInfoRequest(const std::vector<std::string>& arguments) {
    // Only a lone argument counts: "--help" next to "/s" gets no answer here. The test also covers
    // an empty list, which must not reach arguments[0].
    if (arguments.size() != 1) return std::nullopt;
    const std::string& argument = arguments[0];
    // The one-dash "-help" is accepted too, although the usage text does not list it; the same
    // goes for "-version" below.
    if (argument == "-h" || argument == "--help" || argument == "-help") return UsageText();
    // The literal is made a std::string first so that + joins text; the result is one line,
    // "drellion ", the version and a line break.
    if (argument == "--version" || argument == "-version") return std::string("drellion ") + SaverVersion() + "\n";
    return std::nullopt;
}

}  // namespace drellion
