// The loading screen put on an X window as an image, before any GL driver is loaded: the
// loader picture stretched by the server where it renders (XRender), else the whole screen
// drawn here and put through MIT-SHM where the server offers it to this client, else with
// XPutImage.
#pragma once

#include <X11/Xlib.h>

#include "images/loader_scene.h"

namespace drellion {

// How the loading screen reached the window.
enum class LoaderImageWay { NotPut, ScaledByServer, SharedMemory, Socket };

// Puts the loading screen of `scene` over the width × height window `window`. NotPut when the
// window's visual is not TrueColor with 32-bit pixels (the GL context draws it then) or the
// window is gone. The server has the picture when this returns.
LoaderImageWay PutLoaderImage(Display* display, ::Window window, const LoaderScene& scene, int width, int height);

}  // namespace drellion
