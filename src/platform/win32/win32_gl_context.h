// The OpenGL context of the show's window: the pixel-format request, WGL set-up and
// release, extension lookup and vertical sync.
#pragma once

#include <windows.h>

namespace drellion {

// The pixel format the show asks for on a display of `colorBits` bits per pixel.
PIXELFORMATDESCRIPTOR PixelFormatRequest(int colorBits);

// A window's device context with a current WGL context on it.
struct WglContext {
    HWND Window = nullptr;
    HDC DeviceContext = nullptr;
    HGLRC Context = nullptr;
};

// Chooses, describes and sets the pixel format on `window`'s device context, then creates
// the context and makes it current. Throws ShowStartError naming the step that failed;
// `context` then holds what was obtained, for ReleaseGL.
void SetupGLContext(HWND window, int colorBits, WglContext& context);

// Makes no context current, deletes the context and gives the device context back.
void ReleaseGL(WglContext& context);

// True when the WGL or GL extension list of the current context names `name` exactly.
bool HasWglExtension(HDC deviceContext, const char* name);

// The address of an entry point of the current context beyond OpenGL 1.1, or null (also for
// the small numbers some drivers hand out for names they do not know).
void* WglProcAddress(const char* name);

// Asks for swaps that wait for the display's refresh through "WGL_EXT_swap_control";
// true when the interval now reads 1.
bool SetVSync(HDC deviceContext);

}  // namespace drellion
