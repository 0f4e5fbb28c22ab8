// Frame composition in a fixed order; the overlays stand off screen until the intro ends.
#include "display/compose_frame.h"

#include <string>

#include "display/gl_setup.h"
#include "gl/gl_api.h"
#include "overlays/bitmap_font.h"
#include "overlays/clock_text.h"
#include "tunnel/tunnel_drawing.h"

namespace drellion {

namespace {

// Clears the whole back buffer: black, and the depth for the tunnel.
void ClearFrame() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// The tunnel and the overlays, in the current viewport, over a cleared frame.
void DrawFrameContents(const FrameInputs& frame) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    Draw_Tunnel(frame.Tunnel, frame.Drawing);
    if (frame.Settings.ShowFps) {
        DrawOverlayText(frame.FontTexture, std::to_string(frame.FPS_Value), frame.Overlays.FPS_Text_X, 0.39f);
    }
    const TimeOfDay& t = frame.Time;
    if (frame.Settings.Clock12h) {
        DrawOverlayText(frame.FontTexture, TwelveHourText(t.Hour, t.Minute, t.Second), frame.Overlays.Clock_Text_X, -0.39f);
    }
    if (frame.Settings.Clock24h) {
        DrawOverlayText(frame.FontTexture, TwentyFourHourText(t.Hour, t.Minute, t.Second), frame.Overlays.Clock_Text_X,
                        -0.39f);
    }
}

}  // namespace

void ComposeFrame(const FrameInputs& frame) {
    ClearFrame();
    DrawFrameContents(frame);
}

void ComposeMonitors(const ShowLayout& layout, int windowHeight, const FrameInputs& frame) {
    // One monitor filling the window: the frame as it always was, no scissoring.
    if (layout.Viewports.size() == 1 && layout.Viewports[0].Tunnel &&
        layout.Viewports[0].Area == PixelRect{0, 0, layout.Bounds.Width, windowHeight}) {
        SetViewport({0, 0, layout.Bounds.Width, windowHeight});
        ComposeFrame(frame);
        return;
    }
    // One clear of the whole window, then each tunnel in its viewport: GL clips the drawing to
    // the viewport, and llvmpipe clears a scissored rectangle several times slower per pixel
    // than a whole buffer.
    ClearFrame();
    for (const MonitorViewport& viewport : layout.Viewports) {
        if (!viewport.Tunnel) continue;
        SetViewport(GlViewportOf(viewport.Area, windowHeight));
        DrawFrameContents(frame);
    }
}

}  // namespace drellion
