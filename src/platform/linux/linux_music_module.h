// The music on Linux desks, from drellion-music.so: the player, SDL2's audio and the decoders
// are loaded when the audio device is opened (once the loading screen is up), so that the
// show's start maps none of their libraries.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "music/music_player.h"

namespace drellion {

// The name of the function drellion-music.so holds: it makes the saver's music player and
// hands it over (the caller deletes it).
inline constexpr const char* MusicModuleEntry = "DrellionCreateMusicPlayer";

// Where drellion-music.so is beside the saver `program`: in the same folder (a build), else
// in ../libexec/drellion (an install in bin/).
std::vector<std::filesystem::path> MusicModulePlaces(const std::filesystem::path& program);

// A player that loads the module's player when the device is to be opened and passes every
// call on to it. The volume and the preview flag given before are handed on first. Where the
// module cannot be loaded the music is off for the run (SoundFailed) and `report` hears why.
std::unique_ptr<MusicPlayer> OpenMusicModule(const std::filesystem::path& program,
                                             std::function<void(const std::string&)> report);

}  // namespace drellion
