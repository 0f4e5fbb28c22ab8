// The show's loading stages: the loading screen, the track, the GL window and context, the
// group's pictures and the font.
#pragma once

#include "files/extracted_files.h"
#include "files/saver_paths.h"
#include "images/texture_stream.h"
#include "platform/platform.h"
#include "shell/show_state.h"

namespace drellion {

// What loading left behind.
struct LoadedShow {
    bool TrackWritten = false;  // the track is in the run's folder for the music
    bool Complete = false;      // false when a stop request cut the loading short
};

// Runs the loading stages in their order while the worker of `pictures` makes the pictures
// ready: the loading screen goes up, the track is written (into `files`), the GL window
// (hidden) and context are made, the first pair of pictures is uploaded whole, then the font;
// the other pictures are left to stream in while the show runs. A stop request is looked at
// before the loading screen, after it and after each picture. Throws ShowStartError when the
// window or context cannot be made.
LoadedShow LoadShow(ShowPlatform& show, const SaverPaths& paths, const std::string& title, TextureStream& pictures,
                    ShowState& state, ExtractedFiles& files);

// The first stage of LoadShow alone: the loading screen goes up (unless a stop came first);
// false when a stop request ends the loading here.
bool PutUpLoadingScreen(ShowPlatform& show);

// The stages of LoadShow after the loading screen, for shells that must give the window
// system a turn in between to show it (the browser).
LoadedShow LoadBehindLoadingScreen(ShowPlatform& show, const SaverPaths& paths, const std::string& title,
                                   TextureStream& pictures, ShowState& state, ExtractedFiles& files);

}  // namespace drellion
