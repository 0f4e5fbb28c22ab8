// The pictures that carry the emblem, built in memory; emblem_art.cpp writes them out.
#pragma once

#include <vector>

#include "common/image.h"

namespace gen::emblem {

// The colour the loading screen keys out of its corner logo.
inline constexpr std::uint8_t kCornerKey[3] = {255, 255, 190};

// The loading screen's corner logo, 256 × 128: emblem and name on the key colour, alpha 255 on the logo.
RgbaImage MakeCornerLogo();

// The settings dialog's banner, 262 × 133: emblem, name and subtitle on a dark tunnel.
RgbImage MakeDialogBanner();

// The About box's 70 × 70 picture: the emblem on a dark tunnel.
RgbImage MakeAboutBitmap();

// The second About picture, 73 × 73: the emblem on a pale background.
RgbImage MakeAboutPhoto();

// The program icon, `size` px square, transparent around the emblem.
RgbaImage MakeIcon(int size);

// The program icon at 16, 32, 48 and 256 px (the sizes of the .ico).
std::vector<RgbaImage> MakeIconSizes();

}  // namespace gen::emblem
