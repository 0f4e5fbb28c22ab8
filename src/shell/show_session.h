// One full-screen show from the loading screen to the last frame and the clean-up.
#pragma once

#include <cstdint>

#include "files/extracted_files.h"
#include "files/saver_paths.h"
#include "platform/platform.h"
#include "shell/hack_arguments.h"

namespace drellion {

// How the show was started.
struct ShowLaunch {
    SaverPaths Paths;
    TextValues Texts;
    bool FromSettingsPreview = false;  // the "u" mode: no music, the host hears of the end
    std::int64_t HostWindow = 0;
    // A hack's run (XScreenSaver's "--root", "--window-id"): its command line over the
    // defaults is the whole truth, the saved settings are not read.
    bool HackCommandLine = false;
    SettingsOverrides Overrides;       // settings given on a hack's command line
    bool InputEnds = true;             // false in a web page: input ends nothing
};

// Runs the show; returns the exit code (0 after a normal end, 1 when it could not start).
// The track joins the run's extracted `files`, which are all removed at the end whatever
// happens; a changed gamma ramp is given back.
int RunShow(const ShowLaunch& launch, SaverPlatform& platform, ExtractedFiles& files);

}  // namespace drellion
