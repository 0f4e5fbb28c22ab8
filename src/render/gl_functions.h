// Every GL entry point the back ends call, looked up once per context: OpenGL 1.1's from the
// platform's lookup or the library the program links, the later ones from the lookup only
// (Windows' opengl32 exports nothing beyond 1.1, an OpenGL ES context is reached through EGL).
#pragma once

#include <functional>

#include "render/gl_api.h"

// The entry points OpenGL 1.1 and OpenGL ES 3.0 share.
#define DRELLION_GL_SHARED_FUNCTIONS(X)                                                                      \
    X(const GLubyte*, GetString, (GLenum name))                                                             \
    X(void, GetIntegerv, (GLenum name, GLint * value))                                                      \
    X(GLenum, GetError, ())                                                                                 \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height))                                    \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                       \
    X(void, Clear, (GLbitfield mask))                                                                       \
    X(void, Enable, (GLenum cap))                                                                           \
    X(void, Disable, (GLenum cap))                                                                          \
    X(void, BlendFunc, (GLenum source, GLenum destination))                                                 \
    X(void, DepthFunc, (GLenum function))                                                                   \
    X(void, GenTextures, (GLsizei count, GLuint * names))                                                   \
    X(void, DeleteTextures, (GLsizei count, const GLuint* names))                                           \
    X(void, BindTexture, (GLenum target, GLuint name))                                                      \
    X(void, TexParameteri, (GLenum target, GLenum name, GLint value))                                       \
    X(void, TexImage2D, (GLenum target, GLint level, GLint internalFormat, GLsizei width, GLsizei height,    \
                         GLint border, GLenum format, GLenum type, const void* pixels))                     \
    X(void, TexSubImage2D, (GLenum target, GLint level, GLint x, GLint y, GLsizei width, GLsizei height,    \
                            GLenum format, GLenum type, const void* pixels))                                \
    X(void, PixelStorei, (GLenum name, GLint value))                                                        \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices))                   \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,       \
                         void* pixels))                                                                     \
    X(void, Finish, ())

// OpenGL 1.1's fixed-function entry points, which only the gl1 back end calls.
#define DRELLION_GL_FIXED_FUNCTIONS(X)                                                                       \
    X(void, MatrixMode, (GLenum mode))                                                                      \
    X(void, LoadMatrixf, (const GLfloat* matrix))                                                           \
    X(void, EnableClientState, (GLenum array))                                                              \
    X(void, DisableClientState, (GLenum array))                                                             \
    X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer))                  \
    X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer))                   \
    X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer))                \
    X(void, Color4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a))                                          \
    X(void, AlphaFunc, (GLenum function, GLfloat reference))                                                \
    X(void, ShadeModel, (GLenum mode))                                                                      \
    X(void, Hint, (GLenum target, GLenum mode))

// The entry points of OpenGL 2.0 and later (all in OpenGL ES 3.0), from the lookup only.
#define DRELLION_GL_LATER_FUNCTIONS(X)                                                                       \
    X(void, ActiveTexture, (GLenum unit))                                                                   \
    X(void, GenBuffers, (GLsizei count, GLuint * names))                                                    \
    X(void, DeleteBuffers, (GLsizei count, const GLuint* names))                                            \
    X(void, BindBuffer, (GLenum target, GLuint name))                                                       \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage))                   \
    X(GLuint, CreateShader, (GLenum type))                                                                  \
    X(void, ShaderSource, (GLuint shader, GLsizei count, const GLchar* const* text, const GLint* lengths))  \
    X(void, CompileShader, (GLuint shader))                                                                 \
    X(void, GetShaderiv, (GLuint shader, GLenum name, GLint * value))                                       \
    X(void, GetShaderInfoLog, (GLuint shader, GLsizei size, GLsizei * length, GLchar * log))                \
    X(void, DeleteShader, (GLuint shader))                                                                  \
    X(GLuint, CreateProgram, ())                                                                            \
    X(void, AttachShader, (GLuint program, GLuint shader))                                                  \
    X(void, BindAttribLocation, (GLuint program, GLuint index, const GLchar* name))                         \
    X(void, LinkProgram, (GLuint program))                                                                  \
    X(void, GetProgramiv, (GLuint program, GLenum name, GLint * value))                                     \
    X(void, GetProgramInfoLog, (GLuint program, GLsizei size, GLsizei * length, GLchar * log))              \
    X(void, DeleteProgram, (GLuint program))                                                                \
    X(void, UseProgram, (GLuint program))                                                                   \
    X(GLint, GetUniformLocation, (GLuint program, const GLchar* name))                                      \
    X(void, Uniform1i, (GLint location, GLint value))                                                       \
    X(void, Uniform1f, (GLint location, GLfloat value))                                                     \
    X(void, Uniform4f, (GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w))                        \
    X(void, UniformMatrix4fv, (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))   \
    X(void, EnableVertexAttribArray, (GLuint index))                                                        \
    X(void, DisableVertexAttribArray, (GLuint index))                                                       \
    X(void, VertexAttribPointer, (GLuint index, GLint size, GLenum type, GLboolean normalized,              \
                                  GLsizei stride, const void* pointer))                                     \
    X(void, TexStorage2D, (GLenum target, GLsizei levels, GLenum format, GLsizei width, GLsizei height))    \
    X(void, ReleaseShaderCompiler, ())                                                                      \
    X(void, GenFramebuffers, (GLsizei count, GLuint * names))                                               \
    X(void, DeleteFramebuffers, (GLsizei count, const GLuint* names))                                       \
    X(void, BindFramebuffer, (GLenum target, GLuint name))                                                  \
    X(GLenum, CheckFramebufferStatus, (GLenum target))                                                      \
    X(void, GenRenderbuffers, (GLsizei count, GLuint * names))                                              \
    X(void, DeleteRenderbuffers, (GLsizei count, const GLuint* names))                                      \
    X(void, BindRenderbuffer, (GLenum target, GLuint name))                                                 \
    X(void, RenderbufferStorage, (GLenum target, GLenum format, GLsizei width, GLsizei height))             \
    X(void, FramebufferRenderbuffer, (GLenum target, GLenum attachment, GLenum renderbufferTarget,          \
                                      GLuint renderbuffer))                                                 \
    X(void, BlitFramebuffer, (GLint sx0, GLint sy0, GLint sx1, GLint sy1, GLint dx0, GLint dy0, GLint dx1,  \
                              GLint dy1, GLbitfield mask, GLenum filter))

namespace drellion {

// The platform's lookup of a GL entry point by name (null when there is none).
using GlLookup = std::function<void*(const char*)>;

// The entry points of one context; a null member is one the context does not have.
struct GlFunctions {
// Turns one list entry into one member: X(void, Clear, (GLbitfield mask)) becomes void(APIENTRY*
// Clear)(GLbitfield mask) = nullptr. The parameter list keeps its own parentheses in the lists, so
// its commas do not split it into several macro arguments. APIENTRY has to be part of the pointer
// type, because GL functions on 32-bit Windows use __stdcall and a call through a plain pointer
// would unbalance the stack; the web build defines it as empty. The null default matters too:
// LoadGlFunctions assigns no fixed-function entries in the web build, so those members keep it.
#define DRELLION_GL_MEMBER(result, name, parameters) result(APIENTRY* name) parameters = nullptr;
    // The same lists declare the members here and fill them in LoadGlFunctions, so a new entry
    // point is added to a list, not to this struct. The choice of list decides its fallback: on
    // the desktop a shared or fixed-function name falls back to the linked function, so the
    // program must link it, while a later name stays null when the lookup fails. Callers therefore
    // test later names before use, as GlOffscreenFrame does. A copy holds the same pointers and is
    // good for the same context; GlTextures keeps a reference instead, so the GlFunctions it was
    // given must outlive it.
    DRELLION_GL_SHARED_FUNCTIONS(DRELLION_GL_MEMBER)
    DRELLION_GL_FIXED_FUNCTIONS(DRELLION_GL_MEMBER)
    DRELLION_GL_LATER_FUNCTIONS(DRELLION_GL_MEMBER)
#undef DRELLION_GL_MEMBER
};

// What the current context is, read from its version string.
struct GlContextVersion {
    // Decides which scale the two numbers belong to, since desktop and ES versions do not compare:
    // ES 3.0 has glTexStorage2D, while desktop OpenGL gained it in 4.2. AtLeast looks at the
    // numbers alone, so a caller tests this flag first and then picks the threshold, as the
    // GlTextures constructor does. ParseGlVersion sets it from the "OpenGL ES" prefix and keeps it
    // even when no number can be read after that. It also has to stay the first member, because
    // ParseGlVersion resets the version with the positional list {Es, 0, 0}.
    bool Es = false;  // OpenGL ES (WebGL 2 reports itself as OpenGL ES 3.0)
    // Stays 0, together with Minor, when the version string is null or holds no readable
    // "major.minor" pair. Such a version fails AtLeast for any real version, so an unknown context
    // is treated as an old one and features that depend on the version alone are left off. For
    // example, "4.5 (Compatibility Profile)" gives 4 and 5, and "OpenGL ES 3.0 Mesa" gives 3 and 0
    // with Es set, but a null string leaves 0 and 0, for which AtLeast(3, 0) is false.
    int Major = 0;
    // Counts only when the major numbers are equal. Against AtLeast(4, 2), version 4.5 passes
    // because 5 >= 2, 3.3 fails although its minor number is the larger one, and a 5.0 would pass
    // on its major number alone. It is a whole number and not a decimal fraction, so a minor
    // version of 10 ranks above 2. Whatever follows it in the string is ignored: "4.6.0" is read
    // as 4 and 6.
    int Minor = 0;
    // True when the version is at least major.minor.
    bool AtLeast(int major, int minor) const { return Major > major || (Major == major && Minor >= minor); }
};

// Reads a GL_VERSION string: "4.5 (Compatibility Profile) Mesa …", "OpenGL ES 3.0 Mesa …".
GlContextVersion ParseGlVersion(const char* version);

// Looks up every entry point in the current context.
GlFunctions LoadGlFunctions(const GlLookup& lookup);

// The current context's version, through its entry points.
GlContextVersion ReadGlVersion(const GlFunctions& gl);

// True when the current context lists `name` among its extensions.
bool HasGlExtension(const GlFunctions& gl, const char* name);

}  // namespace drellion
