// The show's loading stages: the loading screen, the track, the GL window and context, the
// group's pictures and the font.
#pragma once

#include "files/extracted_files.h"
#include "files/saver_paths.h"
#include "platform/platform.h"
#include "shell/show_state.h"

namespace drellion {

// What loading left behind.
struct LoadedShow {
    bool TrackWritten = false;  // the track is in the run's folder for the music
    bool Complete = false;      // false when a stop request cut the loading short
};

// Runs the loading stages in their order: the pictures of `textureGroup` are decoded on a
// worker while the loading screen goes up, the track is written (into `files`), the GL
// window (hidden) and context are made, the pictures uploaded as the worker hands them
// over, then the font. A stop request is looked at before the loading screen, after it and
// after each picture. Throws ShowStartError when the window or context cannot be made.
LoadedShow LoadShow(ShowPlatform& show, const SaverPaths& paths, const std::string& title, int textureGroup,
                    ShowState& state, ExtractedFiles& files);

}  // namespace drellion
