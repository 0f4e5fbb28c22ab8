// Renders the arranged notes through the voices and effects into one period of the loop.
#pragma once

#include "music/score.h"
#include "music/stereo_buffer.h"

namespace gen::music {

// All voices, the delay and the room, with the tails past the loop end folded onto its start; not yet mastered.
StereoBuffer RenderLoop(const Arrangement& arrangement);

}  // namespace gen::music
