// The saver's own music player, for the shells to hand to the core.
#pragma once

#include <memory>

#include "music/music_player.h"

namespace drellion {

// The player of this system: SDL2 output, Ogg Vorbis and tracker modules, the effect chain.
std::unique_ptr<MusicPlayer> CreateMusicPlayer();

}  // namespace drellion
