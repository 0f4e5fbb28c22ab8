// The Linux entry points of the saver's modes.
#include "platform/x11/x11_saver_platform.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "display/server_key.h"
#include "platform/x11/x11_gamma.h"
#include "platform/x11/x11_gamma_watchdog.h"
#include "platform/x11/x11_preview.h"
#include "platform/linux/linux_autostart.h"
#include "platform/linux/linux_data_dir.h"
#include "platform/linux/linux_music_module.h"
#include "platform/linux/linux_processes.h"
#include "platform/linux/linux_shared_record.h"

namespace drellion {

std::filesystem::path X11SaverPlatform::DataDir() {
    // getenv gives null for an unset variable, and both results are passed on unchecked, so
    // LinuxDataDir has to accept null.
    return LinuxDataDir(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME"));
}

int X11SaverPlatform::RunSettingsDialog(const SaverPaths& paths, const TextValues& texts) {
    // Calling an empty std::function would throw std::bad_function_call, which says nothing of the
    // dialog.
    if (!dialog_) throw std::logic_error("this program has no settings dialog");
    return dialog_(paths, texts, *this);
}

std::unique_ptr<PreviewPlatform> X11SaverPlatform::OpenPreview(std::int64_t hostWindow, const RgbPicture& picture) {
    return OpenX11Preview(hostWindow, picture);
}

int X11SaverPlatform::ChangePassword(std::int64_t) {
    return 0;  // Linux has no screen-saver password of its own to change
}

std::unique_ptr<ShowPlatform> X11SaverPlatform::OpenShow(MonitorMode monitors) {
    // The monitor choice goes into a copy, so target_ stays as constructed and each call starts
    // from the same settings.
    X11ShowTarget target = target_;
    target.Monitors = monitors;
    return std::make_unique<X11ShowPlatform>(target);
}

std::unique_ptr<MusicPlayer> X11SaverPlatform::OpenMusic() {
    // Loaded with the device, after the loading screen: the start maps no audio library.
    return OpenMusicModule(OwnProgramPath(), [this](const std::string& note) { ReportQuietly(note); });
}

void X11SaverPlatform::ReportError(const std::string& message) {
    // The message is an argument and not the format, so a percent sign in it prints as it is.
    std::fprintf(stderr, "drellion: %s\n", message.c_str());
}

void X11SaverPlatform::ReportQuietly(const std::string& message) {
    ReportError(message);  // the error output is quiet enough
}

std::unique_ptr<DisplayGamma> X11SaverPlatform::OpenDisplayGamma(const std::string& display) {
    return X11DisplayGamma::Connect(display);
}

std::string X11SaverPlatform::ReadUntilShowEnds() {
    return ReadStandardInput(MaxWatchdogNoteBytes);
}

bool X11SaverPlatform::ClaimDeskMusic() {
    const char* display = std::getenv("DISPLAY");
    // The host name is part of the key because a display name such as ":0" means a different
    // server on each machine. An unset DISPLAY becomes an empty string, as a std::string must not
    // be built from null. Nothing here gives the lock back: a successful claim is meant to last
    // until the process ends.
    return LockForProcessLife(SharedRecordPath("music", XServerKey(display ? display : "", OwnHostName())));
}

std::int64_t X11SaverPlatform::ProcessId() { return getpid(); }

RunMachine X11SaverPlatform::ThisMachine() { return LinuxThisMachine(); }

bool X11SaverPlatform::ProcessRunning(std::int64_t pid) {
    return LinuxProcessRunning(pid);
}

std::string X11SaverPlatform::ProcessStamp(std::int64_t pid) {
    return LinuxProcessStamp(pid);
}

}  // namespace drellion
