// The shader sources: one body per program, a prelude per language.
#include "render/gl2_shaders.h"

namespace drellion {
namespace {

// What GLSL 1.10 and GLSL ES 3.00 spell differently.
std::string Prelude(bool es, bool fragment) {
    if (!es) {
        return "#version 110\n"
               "#define VERTEX_IN attribute\n"
               "#define VARYING_OUT varying\n"
               "#define VARYING_IN varying\n"
               "#define TEXTURE_PROJ texture2DProj\n"
               "#define FRAGMENT_OUT gl_FragColor\n";
    }
    std::string prelude = "#version 300 es\n"
                          "precision highp float;\n"
                          "#define VERTEX_IN in\n"
                          "#define VARYING_OUT out\n"
                          "#define VARYING_IN in\n"
                          "#define TEXTURE_PROJ textureProj\n";
    if (fragment) prelude += "out vec4 fragmentOut;\n#define FRAGMENT_OUT fragmentOut\n";
    return prelude;
}

// Positions come in clip coordinates (the back end transformed them); texture coordinates go
// on as the projective four-vector fixed-function texturing interpolates, so both back ends
// sample alike.
const char* const VertexBody = R"(
VERTEX_IN vec4 position;
VERTEX_IN vec2 texCoord;
VERTEX_IN vec4 colour;
VARYING_OUT vec4 fragmentTexCoord;
VARYING_OUT vec4 fragmentColour;
void main() {
    fragmentTexCoord = vec4(texCoord, 0.0, 1.0);
    fragmentColour = colour;
    gl_Position = position;
}
)";

const char* const TexturedBody = R"(
uniform sampler2D picture;
VARYING_IN vec4 fragmentTexCoord;
VARYING_IN vec4 fragmentColour;
void main() {
    FRAGMENT_OUT = TEXTURE_PROJ(picture, fragmentTexCoord) * fragmentColour;
}
)";

// The alpha test compares in the frame's 8 bits, as fixed function does: `alphaAbove` is the
// reference in steps of 1/255.
const char* const AlphaTestedBody = R"(
uniform sampler2D picture;
uniform float alphaAbove;
VARYING_IN vec4 fragmentTexCoord;
VARYING_IN vec4 fragmentColour;
void main() {
    vec4 c = TEXTURE_PROJ(picture, fragmentTexCoord) * fragmentColour;
    if (floor(c.a * 255.0 + 0.5) <= alphaAbove) discard;
    FRAGMENT_OUT = c;
}
)";

// Layer B over what layer A would leave, as two passes draw them. The first pass stores A × the
// vertex colour unblended in the frame's 8 bits per channel; the second blends B × its colour
// over that by its alpha, reading B's colour in 8 bits. Without those two roundings a few
// values per frame land 2 off.
const char* const CrossFadeBody = R"(
uniform sampler2D layerA;
uniform sampler2D layerB;
uniform vec4 colourB;
VARYING_IN vec4 fragmentTexCoord;
VARYING_IN vec4 fragmentColour;
vec4 Stored(vec4 c) { return floor(c * 255.0 + 0.5) / 255.0; }
void main() {
    vec4 a = Stored(TEXTURE_PROJ(layerA, fragmentTexCoord) * fragmentColour);
    vec4 b = TEXTURE_PROJ(layerB, fragmentTexCoord) * colourB;
    FRAGMENT_OUT = vec4(mix(a.rgb, Stored(b).rgb, b.a), mix(a.a, b.a, b.a));
}
)";

}  // namespace

std::string Gl2VertexSource(bool es) {
    return Prelude(es, false) + VertexBody;
}

std::string Gl2FragmentSource(Gl2Program program, bool es) {
    switch (program) {
    case Gl2Program::Textured:
        return Prelude(es, true) + TexturedBody;
    case Gl2Program::AlphaTested:
        return Prelude(es, true) + AlphaTestedBody;
    case Gl2Program::CrossFade:
        break;
    }
    return Prelude(es, true) + CrossFadeBody;
}

}  // namespace drellion
