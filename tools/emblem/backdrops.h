// Backgrounds for the emblem pictures that have no transparency.
#pragma once

#include "emblem/layer.h"

namespace gen::emblem {

// A dark tunnel: faint rings receding towards (cx, cy) with ribs running into it, a blue glow at
// its end and black towards the corners.
Layer TunnelBackdrop(int width, int height, float cx, float cy);

// A pale, softly lit background: white around (cx, cy), cool blue towards the corners.
Layer PaleBackdrop(int width, int height, float cx, float cy);

}  // namespace gen::emblem
