// One complete frame: clear, the tunnel, then the FPS counter and the clock on top.
#pragma once

#include "display/monitor_layout.h"
#include "overlays/overlay_placement.h"
#include "platform/clock.h"
#include "settings/saver_settings.h"
#include "tunnel/tunnel_drawing.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// What a frame draws from.
struct FrameInputs {
    const TunnelState& Tunnel;
    TunnelDrawing& Drawing;
    TextureName FontTexture;
    const SaverSettings& Settings;
    const OverlayPlacement& Overlays;
    int FPS_Value;
    TimeOfDay Time;
};

// Draws one frame into the current GL context's back buffer.
void ComposeFrame(const FrameInputs& frame);

// Draws one frame over a window `windowHeight` high that covers `layout`: the tunnel in each
// tunnel viewport with its own projection, the other monitors black.
void ComposeMonitors(const ShowLayout& layout, int windowHeight, const FrameInputs& frame);

}  // namespace drellion
