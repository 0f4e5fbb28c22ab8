// The shader back end.
#include "render/gl2_backend.h"

#include "render/gl_frame_steps.h"

#include <cmath>
#include <cstddef>
#include <string>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "render/renderer_unavailable.h"

namespace drellion {
namespace {

// The index of a program in the table.
std::size_t Slot(Gl2Program which) {
    // The value indexes programs_, which has three slots, so an enumerator above 2 would need a
    // larger array.
    return static_cast<std::size_t>(which);
}

// The entry points the back end cannot do without.
bool HasEverything(const GlFunctions& gl) {
    // One null pointer makes the whole test false. ReleaseShaderCompiler is not in the list
    // because ReleaseCompilerWhenDone tests for it and does without it.
    return gl.ActiveTexture && gl.GenBuffers && gl.DeleteBuffers && gl.BindBuffer && gl.BufferData &&
           gl.CreateShader && gl.ShaderSource && gl.CompileShader && gl.GetShaderiv && gl.GetShaderInfoLog &&
           gl.DeleteShader && gl.CreateProgram && gl.AttachShader && gl.BindAttribLocation && gl.LinkProgram &&
           gl.GetProgramiv && gl.GetProgramInfoLog && gl.DeleteProgram && gl.UseProgram && gl.GetUniformLocation &&
           gl.Uniform1i && gl.Uniform1f && gl.Uniform4f && gl.UniformMatrix4fv && gl.EnableVertexAttribArray &&
           gl.VertexAttribPointer;
}

// Compiles one shader; throws with the compiler's words when it does not compile.
GLuint CompileShader(const GlFunctions& gl, GLenum type, const std::string& source) {
    const GLuint shader = gl.CreateShader(type);
    const char* text = source.c_str();
    // The null length array tells GL that the text ends at its zero byte. GL copies the source
    // during the call, so the string need not outlive it.
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint compiled = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
        // Zeroed, so the message ends cleanly even if the driver writes no log; a longer log is
        // cut to 511 characters and the closing zero.
        char log[512] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        // The caller never learns this name when the function throws, so the shader has to be
        // deleted here.
        gl.DeleteShader(shader);
        throw RendererUnavailable(std::string("a shader does not compile: ") + log);
    }
    return shader;
}

}  // namespace

Gl2Backend::Gl2Backend(const GlFunctions& gl, const GlContextVersion& version)
    : gl_(gl), version_(version), textures_(gl_, version) {
    // The minimum depends on the kind of context: desktop 2.0 passes while ES 2.0 is turned away.
    // The test comes before any GL object is made.
    if (!(version.Es ? version.AtLeast(3, 0) : version.AtLeast(2, 0))) {
        throw RendererUnavailable("the context is older than OpenGL 2.0 or OpenGL ES 3.0");
    }
    if (!HasEverything(gl_)) throw RendererUnavailable("the context lacks entry points of OpenGL 2.0");
    // The programs the loading screen and the first frame need are built now, so that a driver
    // that cannot build them is found before anything is drawn.
    programs_[Slot(Gl2Program::AlphaTested)] = Build(Gl2Program::AlphaTested);
    programs_[Slot(Gl2Program::Textured)] = Build(Gl2Program::Textured);
    // Only the names are made here; Draw gives both buffers their storage anew for each list.
    gl_.GenBuffers(1, &vertexBuffer_);
    gl_.GenBuffers(1, &indexBuffer_);
}

Gl2Backend::~Gl2Backend() {
    // GL merely marks a program for deletion while it is current, so none may be in use when the
    // loop deletes them.
    gl_.UseProgram(0);
    for (const std::optional<Program>& program : programs_) {
        // A slot is empty if its program was never needed, as CrossFade's is when no cross-fade
        // was prepared or drawn.
        if (program) gl_.DeleteProgram(program->Name);
    }
    gl_.DeleteBuffers(1, &vertexBuffer_);
    gl_.DeleteBuffers(1, &indexBuffer_);
}

Gl2Backend::Program Gl2Backend::Build(Gl2Program which) {
    const GLuint vertex = CompileShader(gl_, GL_VERTEX_SHADER, Gl2VertexSource(version_.Es));
    GLuint fragment = 0;
    try {
        fragment = CompileShader(gl_, GL_FRAGMENT_SHADER, Gl2FragmentSource(which, version_.Es));
    } catch (...) {
        // The vertex shader already exists when the fragment shader fails, and no program holds it
        // yet, so it is deleted before the exception goes on.
        gl_.DeleteShader(vertex);
        throw;
    }
    Program program;
    program.Name = gl_.CreateProgram();
    gl_.AttachShader(program.Name, vertex);
    gl_.AttachShader(program.Name, fragment);
    // Attribute locations take effect only at the link, so they are bound before it. With the same
    // three locations in every program, Draw can set up the arrays once and switch programs
    // freely.
    gl_.BindAttribLocation(program.Name, PositionAttribute, "position");
    gl_.BindAttribLocation(program.Name, TexCoordAttribute, "texCoord");
    gl_.BindAttribLocation(program.Name, ColourAttribute, "colour");
    gl_.LinkProgram(program.Name);
    gl_.DeleteShader(vertex);  // they go with the program
    gl_.DeleteShader(fragment);
    GLint linked = 0;
    gl_.GetProgramiv(program.Name, GL_LINK_STATUS, &linked);
    if (!linked) {
        char log[512] = {};
        gl_.GetProgramInfoLog(program.Name, sizeof log, nullptr, log);
        gl_.DeleteProgram(program.Name);
        throw RendererUnavailable(std::string("a program does not link: ") + log);
    }
    // Uniform1i writes to the current program, so this has to come before the sampler settings
    // below. Recording it in currentProgram_ also spares Use a second call straight after a build.
    gl_.UseProgram(program.Name);
    currentProgram_ = program.Name;
    // GL answers -1 for a uniform the program does not have, and Draw tests for that before it
    // sets the threshold.
    program.AlphaAbove = gl_.GetUniformLocation(program.Name, "alphaAbove");
    program.ColourB = gl_.GetUniformLocation(program.Name, "colourB");
    // Samplers hold texture units, not texture names: layer A or the single picture reads unit 0
    // and layer B unit 1, matching the BindTexture calls in Draw. The values stay with the
    // program, so they are set once.
    gl_.Uniform1i(gl_.GetUniformLocation(program.Name, which == Gl2Program::CrossFade ? "layerA" : "picture"), 0);
    if (which == Gl2Program::CrossFade) gl_.Uniform1i(gl_.GetUniformLocation(program.Name, "layerB"), 1);
    return program;
}

const Gl2Backend::Program& Gl2Backend::Use(Gl2Program which) {
    std::optional<Program>& program = programs_[Slot(which)];
    if (!program) {
        // If Build throws, the slot stays empty and the exception leaves Draw; a later call would
        // try the build again.
        program = Build(which);
        ReleaseCompilerWhenDone();
    }
    if (currentProgram_ != program->Name) {
        gl_.UseProgram(program->Name);
        currentProgram_ = program->Name;
    }
    return *program;
}

void Gl2Backend::PrepareCrossFades() {
    // Building ahead keeps the compile and link out of the first Draw that holds a cross-fade. A
    // repeated call finds the slot filled and builds nothing.
    if (!programs_[Slot(Gl2Program::CrossFade)]) programs_[Slot(Gl2Program::CrossFade)] = Build(Gl2Program::CrossFade);
    ReleaseCompilerWhenDone();
}

void Gl2Backend::ReleaseCompilerWhenDone() {
    // One empty slot means the compiler is still needed. After the constructor CrossFade is
    // missing, so the release waits for PrepareCrossFades or the first cross-fade drawn.
    for (const std::optional<Program>& program : programs_) {
        if (!program) return;
    }
    if (compilerReleased_) return;
    // Set before the support test, so the version and extension query also runs just once,
    // whatever its answer.
    compilerReleased_ = true;
    // Once a shader was compiled Mesa keeps its compiler's built-in functions for the context's
    // life (6.5 MB of heap on llvmpipe). glReleaseShaderCompiler is in OpenGL ES 2.0, OpenGL 4.1
    // and ARB_ES2_compatibility; Mesa hands out entry points it does not support, so the
    // version or the extension list is asked first.
    const bool offered = version_.Es || version_.AtLeast(4, 1) || HasGlExtension(gl_, "GL_ARB_ES2_compatibility");
    if (!offered || !gl_.ReleaseShaderCompiler) return;
    gl_.ReleaseShaderCompiler();
#if defined(__GLIBC__)
    // glibc keeps freed memory in the middle of its heap resident; the compiler's goes back now.
    malloc_trim(0);
#endif
}

TextureName Gl2Backend::Allocate(int width, int height, int levels) {
    // The new name is not known yet, so the entry is cleared; GL never gives a texture the name 0,
    // and the next bind of a real texture goes through.
    bound_[static_cast<std::size_t>(activeUnit_)] = 0;  // the upload binds the new texture
    return textures_.Allocate(width, height, levels);
}

void Gl2Backend::UploadRows(TextureName texture, int level, int row, int width, int rows, const std::uint8_t* pixels) {
    // Keeps bound_ in step with the upload, which works on whichever unit is active at the moment.
    bound_[static_cast<std::size_t>(activeUnit_)] = texture;
    textures_.UploadRows(texture, level, row, width, rows, pixels);
}

TextureName Gl2Backend::CreateTexture(const TextureImage& image) {
    bound_[static_cast<std::size_t>(activeUnit_)] = 0;
    return textures_.Create(image);
}

void Gl2Backend::DeleteTexture(TextureName texture) {
    // GL may give a deleted name to a later texture. A stale entry would make BindTexture skip
    // that texture's first bind, so both units are searched.
    for (TextureName& name : bound_) {
        if (name == texture) name = 0;
    }
    textures_.Delete(texture);
}

void Gl2Backend::BindTexture(int unit, TextureName texture) {
    // Tested before the unit is switched, so a hit leaves the active unit as it was; Draw allows
    // for this at its end.
    if (bound_[static_cast<std::size_t>(unit)] == texture) return;
    if (activeUnit_ != unit) {
        gl_.ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
        activeUnit_ = unit;
    }
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    bound_[static_cast<std::size_t>(unit)] = texture;
}

void Gl2Backend::ApplyState(const DrawCommand& command) {
    // After ForgetState blend_ is empty and differs from every value, so the first draw of a list
    // always sets blending. The blend function is set again with each switch to AlphaMix.
    if (blend_ != command.Blend) {
        if (command.Blend == DrawBlend::AlphaMix) {
            gl_.Enable(GL_BLEND);
            gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        } else {
            gl_.Disable(GL_BLEND);
        }
        blend_ = command.Blend;
    }
    // Works like the blending above. Disabling the depth test also stops depth writes, which is
    // what DrawDepth::Off promises. The alpha test is not set here, as the choice of program
    // covers it.
    if (depth_ != command.Depth) {
        if (command.Depth == DrawDepth::Off) {
            gl_.Disable(GL_DEPTH_TEST);
        } else {
            gl_.Enable(GL_DEPTH_TEST);
            gl_.DepthFunc(DepthFunction(command.Depth));
        }
        depth_ = command.Depth;
    }
}

void Gl2Backend::ForgetState() {
    currentProgram_ = 0;
    gl_.UseProgram(0);
    // The active unit is set and not just forgotten, because BindTexture compares against
    // activeUnit_ and needs it to be true.
    gl_.ActiveTexture(GL_TEXTURE0);
    activeUnit_ = 0;
    bound_ = {};
    blend_.reset();
    depth_.reset();
}

void Gl2Backend::Draw(const DrawList& list) {
    // A list starts from no assumption about the context, which another user (the spanning
    // frame's copies, a test's other back end) may have changed: a handful of calls a frame.
    ForgetState();
    // The whole list's vertices and indices go up once; every draw takes its range.
    TransformToClip(list, clip_);
    // The buffer must be bound before the VertexAttribPointer calls below: each of them records
    // the buffer bound at that time and reads its last argument as a byte offset into it.
    gl_.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(clip_.size() * sizeof(ClipVertex)), clip_.data(),
                   GL_STREAM_DRAW);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Indices.size() * sizeof(std::uint16_t)),
                   list.Indices.data(), GL_STREAM_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(ClipVertex));
    gl_.EnableVertexAttribArray(PositionAttribute);
    gl_.EnableVertexAttribArray(TexCoordAttribute);
    gl_.EnableVertexAttribArray(ColourAttribute);
    gl_.VertexAttribPointer(PositionAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ClipVertex, X)));
    gl_.VertexAttribPointer(TexCoordAttribute, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ClipVertex, S)));
    gl_.VertexAttribPointer(ColourAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(offsetof(ClipVertex, R)));
    for (const DrawCommand& command : list.Commands) {
        switch (command.Kind) {
        case DrawKind::Viewport:
            ApplyViewport(gl_, command.Area);
            // Leaves the switch and the rest of the loop body, since a viewport or clear has
            // nothing to draw; the triangle kinds use break to reach ApplyState and DrawElements.
            continue;
        case DrawKind::Clear:
            ApplyClear(gl_, command);
            continue;
        case DrawKind::Triangles: {
            // A threshold of 0 still counts as a test and drops fully transparent fragments; the
            // default of -1 picks the program without one.
            const Program& program = Use(command.AlphaAbove >= 0.0f ? Gl2Program::AlphaTested : Gl2Program::Textured);
            // The threshold goes over as a whole number on a scale of 255: 0.5 gives 127.5, which
            // rounds to 128.
            if (program.AlphaAbove >= 0) gl_.Uniform1f(program.AlphaAbove, std::round(command.AlphaAbove * 255.0f));
            BindTexture(0, command.Texture);
            break;
        }
        case DrawKind::CrossFade: {
            const Program& program = Use(Gl2Program::CrossFade);
            gl_.Uniform4f(program.ColourB, command.Colour.R, command.Colour.G, command.Colour.B, command.Colour.A);
            // Unit 1 goes first so that binding layer A normally leaves unit 0 active.
            BindTexture(1, command.TextureB);
            BindTexture(0, command.Texture);
            break;
        }
        }
        ApplyState(command);
        // With an index buffer bound the last argument is an offset in bytes, so FirstIndex 6
        // becomes 12.
        gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.IndexCount), GL_UNSIGNED_SHORT,
                         reinterpret_cast<const void*>(static_cast<std::size_t>(command.FirstIndex) * sizeof(std::uint16_t)));
    }
    // Uploads between frames go to unit 0, as everyone else expects.
    if (activeUnit_ != 0) {
        // Needed when layer A was already bound: of two cross-fades sharing Texture but not
        // TextureB, the second switches to unit 1 and its bind on unit 0 is skipped.
        gl_.ActiveTexture(GL_TEXTURE0);
        activeUnit_ = 0;
    }
}

void Gl2Backend::Finish() {
    // Blocks until the context has completed all commands given so far.
    gl_.Finish();
}

std::vector<std::uint8_t> Gl2Backend::ReadPixels(const DrawRect& area) {
    return ReadFramePixels(gl_, area);
}

}  // namespace drellion
