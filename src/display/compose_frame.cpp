// Frame composition in a fixed order; the overlays stand off screen until the intro ends.
#include "display/compose_frame.h"

#include <string>

#include "overlays/bitmap_font.h"
#include "overlays/clock_text.h"

namespace drellion {
namespace {

// The tunnel and the overlays, for the current viewport.
void AddFrameContents(DrawList& list, const FrameInputs& frame) {
    const Matrix4 projection = ShowProjection();
    const TunnelAfterState after = Draw_Tunnel(frame.Tunnel, frame.Drawing, list, projection);
    const OverlayStyle style{after.Blend, after.Depth};
    if (frame.Settings.ShowFps) {
        AddOverlayText(list, frame.FontTexture, std::to_string(frame.FPS_Value), frame.Overlays.FPS_Text_X, 0.39f,
                       projection, style);
    }
    const TimeOfDay& t = frame.Time;
    if (frame.Settings.Clock12h) {
        AddOverlayText(list, frame.FontTexture, TwelveHourText(t.Hour, t.Minute, t.Second), frame.Overlays.Clock_Text_X,
                       -0.39f, projection, style);
    }
    if (frame.Settings.Clock24h) {
        AddOverlayText(list, frame.FontTexture, TwentyFourHourText(t.Hour, t.Minute, t.Second),
                       frame.Overlays.Clock_Text_X, -0.39f, projection, style);
    }
}

}  // namespace

Matrix4 ShowProjection() {
    return PerspectiveMatrix(45.0, 1.333, 1.0, 100.0);
}

DrawRect ViewportOf(const PixelRect& area, int windowHeight) {
    const PixelRect gl = GlViewportOf(area, windowHeight);
    return {gl.X, gl.Y, gl.Width, gl.Height};
}

void BuildFrame(DrawList& list, const ShowLayout& layout, int windowHeight, const FrameInputs& frame) {
    list.Reset();
    // The clear covers the whole window: llvmpipe clears a scissored rectangle several times
    // slower per pixel than a whole buffer, and GL clips each tunnel to its viewport.
    bool contentsAdded = false;
    std::size_t contentsBegin = 0, contentsEnd = 0;
    for (const MonitorViewport& viewport : layout.Viewports) {
        if (!viewport.Tunnel) continue;
        list.SetViewport(ViewportOf(viewport.Area, windowHeight));
        if (!contentsAdded) {
            list.Clear({0.0f, 0.0f, 0.0f, 1.0f}, true);
            contentsBegin = list.Commands.size();
            AddFrameContents(list, frame);
            contentsEnd = list.Commands.size();
            contentsAdded = true;
            continue;
        }
        // Every tunnel shows the same frame: its draws again, over the same vertices.
        for (std::size_t i = contentsBegin; i < contentsEnd; ++i) list.Commands.push_back(list.Commands[i]);
    }
    if (!contentsAdded) list.Clear({0.0f, 0.0f, 0.0f, 1.0f}, true);
}

void ComposeMonitors(Renderer& renderer, DrawList& list, const ShowLayout& layout, int windowHeight,
                     const FrameInputs& frame) {
    BuildFrame(list, layout, windowHeight, frame);
    renderer.Draw(list);
}

}  // namespace drellion
