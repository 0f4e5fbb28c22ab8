// Where the overlay texts stand: off screen (x 1.0) until the intro ends.
#pragma once

namespace drellion {

// The x positions of the FPS counter and the clock, in eye coordinates at the near plane.
struct OverlayPlacement {
    float FPS_Text_X = 1.0f;
    float Clock_Text_X = 1.0f;
};

}  // namespace drellion
