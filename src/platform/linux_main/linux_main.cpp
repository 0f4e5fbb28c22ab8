// Entry point of the Linux saver, the one program users and screen lockers start for every
// mode; the settings dialog's modes continue in drellion-settings.
#include <malloc.h>

#include <exception>
#include <string>
#include <vector>

#include "platform/linux/linux_autostart.h"
#include "platform/linux_main/linux_saver_run.h"
#include "platform/x11/x11_threads.h"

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
        return drellion::RunSaver(std::vector<std::string>(argv + 1, argv + argc), {drellion::OwnProgramPath(), {}});
    } catch (const std::exception& error) {
        // A hack's command line that cannot be understood, or a failure nobody expected.
        drellion::X11SaverPlatform({true, 0}).ReportError(error.what());
        return 1;
    }
}
