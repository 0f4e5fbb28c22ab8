// Keeps the audio path off the console: SDL's log and the ALSA library's error printer.
#pragma once

namespace drellion {

// Silences SDL's log output and, when SDL has loaded ALSA, ALSA's error messages.
void SilenceAudioLogs();

}  // namespace drellion
