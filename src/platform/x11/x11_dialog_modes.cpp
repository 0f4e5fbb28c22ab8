// The settings dialog and the preview are not part of this build yet.
#include "platform/x11/x11_dialog_modes.h"

#include <cstdio>

namespace drellion {

int RunGtkSettingsDialog(const SaverPaths&, const TextValues&) {
    std::fprintf(stderr, "drellion: the settings dialog is not available yet\n");
    return 1;
}

int RunX11Preview(std::int64_t) {
    std::fprintf(stderr, "drellion: the preview is not available yet\n");
    return 1;
}

}  // namespace drellion
