// The shape chain of every show cycle: the tunnel shortens slowly, then stretches far out and
// back (Far_Param); then it pinches horizontally and opens again (X_Collapse), then vertically
// (Y_Collapse).
#pragma once

#include <vector>

#include "tunnel/stage.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// The working values of the shape ramps and their rows in the chain.
class ShapeAnimators {
public:
    // The shape chain's stages in order, moving `tunnel`; the last arms Set_New_texx_Timer.
    std::vector<Stage> Stages(TunnelState& tunnel);

    float Far_Param_Step = 1.0f;     // change of Far_Param per tick
    bool Far_Param_Falling = false;  // Far_Param_Timer_02 has turned and is falling
    float Collapse_Step = 1.0f;      // change of X_Collapse or Y_Collapse per tick (one ramp runs at a time)
};

}  // namespace drellion
