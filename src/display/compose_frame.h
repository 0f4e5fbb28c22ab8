// One complete frame as a drawing list: clear, the tunnel, then the FPS counter and the clock
// on top, in every viewport the monitor rule gives a tunnel.
#pragma once

#include "display/monitor_layout.h"
#include "overlays/overlay_placement.h"
#include "platform/clock.h"
#include "render/draw_list.h"
#include "render/matrix.h"
#include "render/renderer.h"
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

// The show's projection: 45° vertical field, aspect 1.333 whatever the viewport (a wide screen
// stretches the picture), near 1, far 100.
Matrix4 ShowProjection();

// `area` (y down) of a window `windowHeight` high as a viewport of the drawing list.
DrawRect ViewportOf(const PixelRect& area, int windowHeight);

// Builds the frame for a window `windowHeight` high that covers `layout` into `list` (emptied
// first): the tunnel in each tunnel viewport, the other monitors black.
void BuildFrame(DrawList& list, const ShowLayout& layout, int windowHeight, const FrameInputs& frame);

// Builds the frame into `list` and draws it with `renderer`.
void ComposeMonitors(Renderer& renderer, DrawList& list, const ShowLayout& layout, int windowHeight,
                     const FrameInputs& frame);

}  // namespace drellion
