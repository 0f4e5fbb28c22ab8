// OpenGL 1.1 and GLU for the core's drawing (no window-system header comes with them), and
// the later constants and entry point types it uses where the context offers them.
#pragma once

#if defined(_WIN32) && !defined(APIENTRY)
#define APIENTRY __stdcall
#endif
#if defined(_WIN32) && !defined(WINGDIAPI)
#define WINGDIAPI __declspec(dllimport)
#endif
#if defined(_WIN32) && !defined(CALLBACK)
#define CALLBACK __stdcall
#endif
#include <GL/gl.h>
#include <GL/glu.h>

#ifndef GL_BGRA
#define GL_BGRA 0x80E1
#endif
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif

// Multitexture (OpenGL 1.3).
#ifndef GL_TEXTURE0
#define GL_TEXTURE0 0x84C0
#define GL_TEXTURE1 0x84C1
#endif

// Shaders (OpenGL 2.0).
#ifndef GL_FRAGMENT_SHADER
#define GL_FRAGMENT_SHADER 0x8B30
#endif
#ifndef GL_COMPILE_STATUS
#define GL_COMPILE_STATUS 0x8B81
#define GL_LINK_STATUS 0x8B82
#endif

// The entry points beyond OpenGL 1.1 that the core calls, as the platform's lookup returns them.
namespace drellion::gl {
using ActiveTexture = void(APIENTRY*)(GLenum unit);
using CreateShader = GLuint(APIENTRY*)(GLenum type);
using ShaderSource = void(APIENTRY*)(GLuint shader, GLsizei count, const char* const* text, const GLint* lengths);
using CompileShader = void(APIENTRY*)(GLuint shader);
using GetShaderiv = void(APIENTRY*)(GLuint shader, GLenum name, GLint* value);
using DeleteShader = void(APIENTRY*)(GLuint shader);
using CreateProgram = GLuint(APIENTRY*)();
using AttachShader = void(APIENTRY*)(GLuint program, GLuint shader);
using LinkProgram = void(APIENTRY*)(GLuint program);
using GetProgramiv = void(APIENTRY*)(GLuint program, GLenum name, GLint* value);
using DeleteProgram = void(APIENTRY*)(GLuint program);
using ReleaseShaderCompiler = void(APIENTRY*)();
using UseProgram = void(APIENTRY*)(GLuint program);
using GetUniformLocation = GLint(APIENTRY*)(GLuint program, const char* name);
using Uniform1i = void(APIENTRY*)(GLint location, GLint value);
using Uniform4f = void(APIENTRY*)(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w);
}  // namespace drellion::gl
