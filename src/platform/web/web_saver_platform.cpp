// The web page's platform entry points.
#include "platform/web/web_saver_platform.h"

#include <emscripten/emscripten.h>

#include "music/sound_player.h"
#include "platform/web/web_audio_backend.h"
#include "platform/web/web_show_platform.h"

namespace drellion {

// The page is one monitor whatever the mode.
std::unique_ptr<ShowPlatform> WebSaverPlatform::OpenShow(MonitorMode) { return std::make_unique<WebShowPlatform>(); }

std::unique_ptr<MusicPlayer> WebSaverPlatform::OpenMusic() {
    return std::make_unique<SoundPlayer>(std::make_unique<WebAudioBackend>());
}

// The message crosses into JavaScript as a bare address in the module's memory, and UTF8ToString
// turns it into a JavaScript string before the block returns, while `message` is still alive.
// Module.drellionFailed is optional: on a page that sets none, the console alone gets the text.
void WebSaverPlatform::ReportError(const std::string& message) {
    EM_ASM({
        const text = UTF8ToString($0);
        console.error(text);
        if (Module.drellionFailed) Module.drellionFailed(text);
    }, message.c_str());
}

void WebSaverPlatform::ReportQuietly(const std::string& message) {
    EM_ASM({ console.warn(UTF8ToString($0)); }, message.c_str());
}

}  // namespace drellion
