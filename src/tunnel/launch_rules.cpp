// The launch's random choices and the first texture pair.
#include "tunnel/launch_rules.h"

#include <cmath>

namespace drellion {
namespace {

// The launch speed of one of the three laws.
float LaunchSpeed(int law, RandomSource& random) {
    switch (law) {
    case 0: return static_cast<float>(std::fabs(random.N(0.05)) + 0.05);
    case 1: return static_cast<float>(std::fabs(random.N(0.15)) + 0.15);
    default: return static_cast<float>(std::fabs(random.N(0.2)) + 0.3);
    }
}

}  // namespace

LaunchChoice ChooseLaunch(RandomSource& random) {
    LaunchChoice choice;
    const int law = random.U(3);
    choice.TextureGroup = random.U(3) + 1;
    choice.Speed = LaunchSpeed(law, random);
    return choice;
}

int ChooseFirstPosition(int count, RandomSource& random) {
    return count < 1 ? 1 : random.U(count - 1) + 1;
}

void SetFirstPair(TunnelState& tunnel, const TextureList& textures, int position) {
    const int count = textures.Texture_Count;
    if (count < 1) return;
    tunnel.Texture_Pos = position;
    tunnel.Texture_A = textures.Id(position);
    tunnel.Texture_B = position < count ? textures.Id(position + 1) : textures.Id(1);
}

}  // namespace drellion
