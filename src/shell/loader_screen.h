// The loading screen: the loader picture stretched over the display, the corner pictures
// on top with their bottom-left colour see-through.
#pragma once

#include "images/rgb_picture.h"

namespace drellion {

// Places `corner` with its top-left at (left, top) over `screen`; every pixel of the colour
// of the corner's bottom-left pixel is left out.
void DrawColourKeyed(RgbPicture& screen, const RgbPicture& corner, int left, int top);

// `picture` stretched (proportions not kept) to width × height, bilinear.
RgbPicture Stretch(const RgbPicture& picture, int width, int height);

// The whole loading screen for a display of width × height, from the embedded pictures:
// "Saver_Loader" stretched, "TGA_RD" bottom right, "TGA_RU" top right, "TGA_LD" bottom
// left, "TGA_LU" top left.
RgbPicture ComposeLoaderScreen(int width, int height);

}  // namespace drellion
