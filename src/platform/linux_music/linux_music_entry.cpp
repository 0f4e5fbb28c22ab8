// The entry of drellion-music.so, the module the Linux saver loads when it opens its audio
// device: the saver's music player (SDL2 output, Ogg Vorbis and tracker modules, the effect
// chain) with everything it needs linked in, nothing else visible.
#include "music/create_music_player.h"

// Makes the player and hands it over; the caller deletes it.
extern "C" __attribute__((visibility("default"))) drellion::MusicPlayer* DrellionCreateMusicPlayer() {
    return drellion::CreateMusicPlayer().release();
}
