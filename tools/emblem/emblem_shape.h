// The Drellion emblem: a tunnel mouth seen slightly off-axis, two lit rings around a glowing core.
#pragma once

#include "emblem/layer.h"

namespace gen::emblem {

// The emblem at one point of its square, x and y in -1..1 (y down): a hard sample whose
// coverage is 0 or 1; pictures smooth it by averaging many samples per pixel.
Premul EmblemSample(float x, float y);

// The emblem filling a size × size layer, supersampled; transparent outside its disc.
Layer RenderEmblem(int size);

}  // namespace gen::emblem
