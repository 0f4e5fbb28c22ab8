// The gl2 back end's shader sources, written once for GLSL 1.10 (OpenGL 2.0) and GLSL ES 3.00
// (OpenGL ES 3.0, WebGL 2): a small prelude per language names what differs.
#pragma once

#include <string>

namespace drellion {

// The programs the back end draws with.
enum class Gl2Program {
    Textured,     // texture × vertex colour
    AlphaTested,  // the same, fragments whose alpha is not above a reference dropped (text, loader)
    CrossFade,    // two textures mixed as two passes would leave them
};

// The attribute locations every program binds.
inline constexpr unsigned PositionAttribute = 0;
inline constexpr unsigned TexCoordAttribute = 1;
inline constexpr unsigned ColourAttribute = 2;

// The vertex shader's source for the context's language (`es`: GLSL ES 3.00).
std::string Gl2VertexSource(bool es);

// A program's fragment shader source for the context's language.
std::string Gl2FragmentSource(Gl2Program program, bool es);

}  // namespace drellion
