// Everything one show owns, so that a test or a second run starts from scratch.
#pragma once

#include "images/texture_list.h"
#include "images/texture_stream.h"
#include "overlays/overlay_placement.h"
#include "render/draw_list.h"
#include "settings/saver_settings.h"
#include "tunnel/tunnel_drawing.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// The state of one run of the show.
struct ShowState {
    TunnelState Tunnel;
    TextureList Textures;
    OverlayPlacement Overlays;
    SaverSettings Settings;
    TunnelDrawing Drawing;
    DrawList Frame;  // kept between frames to save allocations
};

}  // namespace drellion
