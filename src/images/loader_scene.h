// The loading screen: the loader picture stretched over the display, the corner pictures
// on top with their bottom-left colour see-through.
#pragma once

#include <vector>

#include "images/rgb_picture.h"

namespace drellion {

// One corner picture and where its top-left corner goes on the display.
struct LoaderCorner {
    RgbPicture Picture;
    int Left = 0;
    int Top = 0;
};

// What the loading screen shows: the loader picture stretched over the whole display (its
// proportions not kept), the corner pictures on top, each with the colour of its bottom-left
// pixel see-through.
struct LoaderScene {
    RgbPicture Background;
    std::vector<LoaderCorner> Corners;
};

// The scene for a display of width × height, from the embedded pictures: "Saver_Loader",
// then "TGA_RD" bottom right, "TGA_RU" top right, "TGA_LD" bottom left, "TGA_LU" top left.
LoaderScene BuildLoaderScene(int width, int height);

// True when `pixel` (of `corner`, which is not empty) has the corner's key colour, that of its
// bottom-left pixel: the see-through part of every corner picture, however it is drawn.
inline bool IsKeyColour(const RgbPicture& corner, const std::uint8_t* pixel) {
    const std::uint8_t* key = corner.At(0, corner.Height - 1);
    return pixel[0] == key[0] && pixel[1] == key[1] && pixel[2] == key[2];
}

// The corner as RGBA: alpha 0 where its pixel has the key colour, 255 elsewhere.
std::vector<std::uint8_t> KeyedRgba(const RgbPicture& corner);

// Places `corner` with its top-left at (left, top) over `screen`; every pixel of the colour
// of the corner's bottom-left pixel is left out.
void DrawColourKeyed(RgbPicture& screen, const RgbPicture& corner, int left, int top);

// `picture` stretched (proportions not kept) to width × height, bilinear.
RgbPicture Stretch(const RgbPicture& picture, int width, int height);

// The whole scene as one picture of width × height, for platforms that show a bitmap.
RgbPicture ComposeLoaderScreen(const LoaderScene& scene, int width, int height);

}  // namespace drellion
