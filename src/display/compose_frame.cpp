// Frame composition in a fixed order; the overlays stand off screen until the intro ends.
#include "display/compose_frame.h"

#include <string>

#include "display/gl_setup.h"
#include "gl/gl_api.h"
#include "overlays/bitmap_font.h"
#include "overlays/clock_text.h"
#include "tunnel/tunnel_drawing.h"

namespace drellion {

void ComposeFrame(const FrameInputs& frame) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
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

void ComposeMonitors(const ShowLayout& layout, int windowHeight, const FrameInputs& frame) {
    // One monitor filling the window: the frame as it always was, no scissoring.
    if (layout.Viewports.size() == 1 && layout.Viewports[0].Tunnel &&
        layout.Viewports[0].Area == PixelRect{0, 0, layout.Bounds.Width, windowHeight}) {
        SetViewport({0, 0, layout.Bounds.Width, windowHeight});
        ComposeFrame(frame);
        return;
    }
    // Each monitor clears only itself: a black monitor costs one clear of its own pixels.
    glEnable(GL_SCISSOR_TEST);
    for (const MonitorViewport& viewport : layout.Viewports) {
        const PixelRect area = GlViewportOf(viewport.Area, windowHeight);
        glScissor(area.X, area.Y, area.Width, area.Height);
        if (viewport.Tunnel) {
            SetViewport(area);
            ComposeFrame(frame);
        } else {
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT);
        }
    }
    glDisable(GL_SCISSOR_TEST);
}

}  // namespace drellion
