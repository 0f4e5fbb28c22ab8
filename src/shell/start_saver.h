// The entry point of every mode: data folder, command line, text files, dispatch.
#pragma once

#include <string>
#include <vector>

#include "files/extracted_files.h"
#include "files/saver_paths.h"
#include "platform/platform.h"
#include "shell/hack_arguments.h"

namespace drellion {

// Runs the mode the command line asks for (the program's name not included); returns the
// process's exit code.
int StartSaver(const std::vector<std::string>& arguments, SaverPlatform& platform);

// Runs the show for a hack (XScreenSaver's "--root" or "--window-id"): the platform already
// knows the window; the settings are the hack's options over the defaults, never the saved ones.
int StartHackShow(const HackArguments& hack, SaverPlatform& platform);

// Writes the two text files to their paths in `paths` (the run's own folder, or the data
// folder for the password change), into `files`. Throws SaverError naming the file that
// cannot be written (none of them is left then).
void ExtractTextFiles(const SaverPaths& paths, ExtractedFiles& files);

// Reads the display name and the home-page address from the extracted files.
TextValues ReadTextValues(const SaverPaths& paths);

}  // namespace drellion
