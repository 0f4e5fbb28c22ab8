// One-pass cross-fades: both textures read per pixel, the mix computed before the write.
#include "tunnel/cross_fade_pass.h"

#include <cstdio>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "gl/gl_api.h"

namespace drellion {
namespace {

// Layer B over what layer A left, as the two passes draw them. The first pass stores A × the
// vertex colour unblended in the frame's 8 bits per channel; the second blends B × its colour
// over that with SRC_ALPHA / ONE_MINUS_SRC_ALPHA, reading B's colour in 8 bits and weighing
// with its alpha. Without those two roundings a few values per frame land 2 off.
// texture2DProj samples as fixed-function texturing does: texture2D now and then takes the
// neighbouring texel, far off where neighbours differ.
const char* const MixShader = R"(#version 110
uniform sampler2D layerA;
uniform sampler2D layerB;
uniform vec4 colourB;
vec4 Stored(vec4 c) { return floor(c * 255.0 + 0.5) / 255.0; }
void main() {
    vec4 a = Stored(texture2DProj(layerA, gl_TexCoord[0]) * gl_Color);
    vec4 b = texture2DProj(layerB, gl_TexCoord[0]) * colourB;
    gl_FragColor = vec4(mix(a.rgb, Stored(b).rgb, b.a), mix(a.a, b.a, b.a));
}
)";

// The shader's program, or 0 when it does not compile or link.
unsigned BuildMixProgram(const std::function<void*(const char*)>& lookup) {
    const auto createShader = reinterpret_cast<gl::CreateShader>(lookup("glCreateShader"));
    const auto shaderSource = reinterpret_cast<gl::ShaderSource>(lookup("glShaderSource"));
    const auto compileShader = reinterpret_cast<gl::CompileShader>(lookup("glCompileShader"));
    const auto getShaderiv = reinterpret_cast<gl::GetShaderiv>(lookup("glGetShaderiv"));
    const auto deleteShader = reinterpret_cast<gl::DeleteShader>(lookup("glDeleteShader"));
    const auto createProgram = reinterpret_cast<gl::CreateProgram>(lookup("glCreateProgram"));
    const auto attachShader = reinterpret_cast<gl::AttachShader>(lookup("glAttachShader"));
    const auto linkProgram = reinterpret_cast<gl::LinkProgram>(lookup("glLinkProgram"));
    const auto getProgramiv = reinterpret_cast<gl::GetProgramiv>(lookup("glGetProgramiv"));
    const auto deleteProgram = reinterpret_cast<gl::DeleteProgram>(lookup("glDeleteProgram"));
    if (!createShader || !shaderSource || !compileShader || !getShaderiv || !deleteShader || !createProgram ||
        !attachShader || !linkProgram || !getProgramiv || !deleteProgram) {
        return 0;
    }
    const GLuint shader = createShader(GL_FRAGMENT_SHADER);
    shaderSource(shader, 1, &MixShader, nullptr);
    compileShader(shader);
    GLint compiled = 0;
    getShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        deleteShader(shader);
        return 0;
    }
    const GLuint program = createProgram();
    attachShader(program, shader);
    linkProgram(program);
    deleteShader(shader);  // goes with the program
    GLint linked = 0;
    getProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        deleteProgram(program);
        return 0;
    }
    return program;
}

// Sets up the shader: samplers on units 0 and 1, the colour uniform found.
bool PrepareShader(const std::function<void*(const char*)>& lookup, CrossFadePass& pass) {
    const auto getUniformLocation = reinterpret_cast<gl::GetUniformLocation>(lookup("glGetUniformLocation"));
    const auto uniform1i = reinterpret_cast<gl::Uniform1i>(lookup("glUniform1i"));
    pass.UseProgram = lookup("glUseProgram");
    pass.Uniform4f = lookup("glUniform4f");
    if (!getUniformLocation || !uniform1i || !pass.UseProgram || !pass.Uniform4f) return false;
    pass.Program = BuildMixProgram(lookup);
    if (pass.Program == 0) return false;
    const auto useProgram = reinterpret_cast<gl::UseProgram>(pass.UseProgram);
    useProgram(pass.Program);
    uniform1i(getUniformLocation(pass.Program, "layerA"), 0);
    uniform1i(getUniformLocation(pass.Program, "layerB"), 1);
    pass.ColourB = getUniformLocation(pass.Program, "colourB");
    useProgram(0);
    return pass.ColourB >= 0;
}

// Lets the driver drop its GLSL compiler's state: once a shader was compiled Mesa keeps the
// built-in functions for the context's life (6.5 MB of heap on llvmpipe), and the show compiles
// no other shader. glReleaseShaderCompiler is in GL 4.1 and ARB_ES2_compatibility; Mesa hands
// out entry points it does not support, so the version or the extension list is asked first.
void ReleaseShaderCompiler(const std::function<void*(const char*)>& lookup, int major, int minor) {
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    const bool offered = major > 4 || (major == 4 && minor >= 1) ||
                         (extensions && std::strstr(extensions, "GL_ARB_ES2_compatibility") != nullptr);
    const auto release = offered ? reinterpret_cast<gl::ReleaseShaderCompiler>(lookup("glReleaseShaderCompiler"))
                                 : nullptr;
    if (!release) return;
    release();
#if defined(__GLIBC__)
    // glibc keeps freed memory in the middle of its heap resident; the compiler's goes back now,
    // before the pictures' uploads bring the show to its peak.
    malloc_trim(0);
#endif
}

}  // namespace

CrossFadePass PrepareCrossFadePass(const std::function<void*(const char*)>& lookup, CrossFadeMethod wanted) {
    CrossFadePass pass;
    if (!lookup || wanted == CrossFadeMethod::TwoPasses) return pass;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    int major = 0, minor = 0;
    if (version) std::sscanf(version, "%d.%d", &major, &minor);
    if (major < 2) return pass;
    pass.ActiveTexture = lookup("glActiveTexture");
    const bool prepared = pass.ActiveTexture && PrepareShader(lookup, pass);
    ReleaseShaderCompiler(lookup, major, minor);
    if (!prepared) return {};
    pass.Method = CrossFadeMethod::Shader;
    return pass;
}

void BeginCrossFadePass(const CrossFadePass& pass, TextureName a, TextureName b, const LayerColour& colourB) {
    const auto activeTexture = reinterpret_cast<gl::ActiveTexture>(pass.ActiveTexture);
    activeTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, b);
    activeTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, a);
    reinterpret_cast<gl::UseProgram>(pass.UseProgram)(pass.Program);
    reinterpret_cast<gl::Uniform4f>(pass.Uniform4f)(pass.ColourB, colourB.R, colourB.G, colourB.B, colourB.A);
}

void EndCrossFadePass(const CrossFadePass& pass) {
    reinterpret_cast<gl::UseProgram>(pass.UseProgram)(0);
}

}  // namespace drellion
