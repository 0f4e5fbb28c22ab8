// SDL's log goes nowhere; ALSA (loaded by SDL at run time) gets an error handler that prints
// nothing, found in the already loaded library so the saver does not link ALSA itself.
#include "music/quiet_audio_logs.h"

#define SDL_MAIN_HANDLED
#include <SDL.h>

#if defined(__linux__)
#include <dlfcn.h>
#endif

namespace drellion {
namespace {

// SDL log output that drops every message.
void DropSdlMessage(void*, int, SDL_LogPriority, const char*) {}

#if defined(__linux__)
// ALSA's error handler type: file, line, function, error number, printf format and arguments.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
// snd_lib_error_set_handler.
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler);

// An ALSA error handler that prints nothing.
void DropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Installs the silent handler if libasound is in the process; loads nothing.
void SilenceAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
    if (alsa == nullptr) return;
    if (auto* setHandler = reinterpret_cast<AlsaSetErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) {
        setHandler(DropAlsaMessage);
    }
    dlclose(alsa);
}
#endif

}  // namespace

// Both, each time the subsystem opens (SDL loads ALSA afresh after a shutdown).
void SilenceAudioLogs() {
    SDL_LogSetOutputFunction(DropSdlMessage, nullptr);
#if defined(__linux__)
    SilenceAlsa();
#endif
}

}  // namespace drellion
