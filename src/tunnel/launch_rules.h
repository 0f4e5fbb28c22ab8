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

// The list position the show opens with: a random entry of `count` other than the last
// (drawn before anything is loaded, so that this pair is uploaded first).
int ChooseFirstPosition(int count, RandomSource& random);

// Slot A shows the entry at `position` (it becomes Texture_Pos); slot B holds the entry after it.
void SetFirstPair(TunnelState& tunnel, const TextureList& textures, int position);

}  // namespace drellion
