// The tunnel's rules at launch: the starting speed, the picture group and the first pair.
#pragma once

#include "images/texture_list.h"
#include "tunnel/random_source.h"
#include "tunnel/tunnel_state.h"

namespace drellion {

// The random choices made before anything is loaded: the speed law and the picture group.
struct LaunchChoice {
    float Speed = 0.0f;    // the starting Tunnel_Speed
    int TextureGroup = 1;  // 1, 2 or 3
};

// Draws the speed law (each of three with a third of the chance), then the group, then the
// speed itself, in that order.
LaunchChoice ChooseLaunch(RandomSource& random);

// Slot A shows a random entry other than the last; slot B holds the entry after it.
void ChooseFirstPair(TunnelState& tunnel, const TextureList& textures, RandomSource& random);

}  // namespace drellion
