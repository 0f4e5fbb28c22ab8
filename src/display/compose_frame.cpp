// Frame composition in a fixed order; the overlays stand off screen until the intro ends.
#include "display/compose_frame.h"

#include <string>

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

}  // namespace drellion
