// The OpenGL headers for the back ends (no window-system header comes with them): desktop
// OpenGL 1.1 with the later names from glext.h, or OpenGL ES 3.0 where the web build runs.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define APIENTRY
#else
#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#endif
#if defined(_WIN32) && !defined(WINGDIAPI)
#define WINGDIAPI __declspec(dllimport)
#endif
#include <GL/gl.h>
#include <GL/glext.h>
#endif
