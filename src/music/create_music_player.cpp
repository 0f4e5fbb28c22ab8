// The saver's music player: the state machine over the SDL2 back end.
#include "music/create_music_player.h"

#include "music/sdl_audio_backend.h"
#include "music/sound_player.h"

namespace drellion {

// A player on the default SDL output device.
std::unique_ptr<MusicPlayer> CreateMusicPlayer() {
    return std::make_unique<SoundPlayer>(std::make_unique<SdlAudioBackend>());
}

}  // namespace drellion
