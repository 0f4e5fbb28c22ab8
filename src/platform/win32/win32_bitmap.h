// Pictures of the core as GDI bitmaps, and the loading screen composed into one.
#pragma once

#include <windows.h>

#include "images/rgb_picture.h"
#include "images/loader_scene.h"

namespace drellion {

// A 24-bit DIB section holding `picture`; null when GDI cannot make it. The caller deletes it.
HBITMAP CreateRgbBitmap(const RgbPicture& picture);

// The loading screen of width × height as one bitmap compatible with `reference`: the
// background stretched over it, the corners on top with their bottom-left colour left out.
// Null when GDI cannot make it. The caller deletes it.
HBITMAP ComposeLoaderBitmap(HDC reference, const LoaderScene& scene, int width, int height);

}  // namespace drellion
