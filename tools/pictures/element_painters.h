// The painters of pictures 24–33, the elements: fire, ice, water, life and stone.
#pragma once

#include "canvas.h"

namespace gen::pic {

Canvas LavaCrust(int w, int h);
Canvas FracturedIce(int w, int h);
Canvas WaterCaustics(int w, int h);
Canvas DuskClouds(int w, int h);
Canvas OrganicCells(int w, int h);
Canvas RockStrata(int w, int h);
Canvas SandRipples(int w, int h);
Canvas AmethystGeode(int w, int h);
Canvas MossyCobbles(int w, int h);
Canvas Malachite(int w, int h);

}  // namespace gen::pic
