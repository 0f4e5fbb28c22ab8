// The painters of the three families of tunnel pictures and the finished pictures they make.
#pragma once

#include "canvas.h"

namespace gen::pic {

// Number of tunnel pictures.
inline constexpr int kPictureCount = 33;
// The picture that carries the sun glare in its top-right corner.
inline constexpr int kGlarePicture = 30;

// Width of picture `number` (1-based).
inline int PictureWidth(int number) { return number == 33 ? 512 : 384; }
// Height of picture `number` (1-based).
inline int PictureHeight(int) { return 512; }

// Deep space, pictures 1..11.
Canvas PaintSpacePicture(int number, int width, int height);
// Machinery, pictures 12..23.
Canvas PaintMachinePicture(int number, int width, int height);
// Elements (fire, ice, water, life, stone), pictures 24..33.
Canvas PaintElementPicture(int number, int width, int height);

// Picture `number` painted, sharpened and with its corner guarded, ready to encode.
RgbImage FinishedPicture(int number);

}  // namespace gen::pic
