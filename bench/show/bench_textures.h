// The show's pictures in the current GL context, for the benchmarks.
#pragma once

#include <vector>

#include "images/texture_upload.h"
#include "platform/platform.h"
#include "tunnel/tunnel_drawing.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// Decodes, tiles and uploads one group into the current context the way the show does;
// returns the texture names.
std::vector<TextureName> UploadGroup(ShowPlatform& show, int group);

// The tunnel between cross-fades (one layer) or halfway through one (two layers) over the
// first two of `textures`, without the fade-in tint.
TunnelState TunnelWith(int layers, const std::vector<TextureName>& textures);

// One tunnel frame, the tunnel a little further on than the last.
void TunnelFrame(TunnelState& state, TunnelDrawing& drawing);

}  // namespace drellion
