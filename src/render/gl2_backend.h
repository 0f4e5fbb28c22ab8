// The gl2 back end: drawing lists with shaders and buffer objects, using only what OpenGL 2.0,
// OpenGL ES 3.0 and WebGL 2 share. A cross-fade is one pass that reads both textures.
#pragma once

#include <array>
#include <optional>

#include "render/clip_vertices.h"
#include "render/gl2_shaders.h"
#include "render/gl_functions.h"
#include "render/gl_textures.h"
#include "render/renderer.h"

namespace drellion {

// Draws through a context of OpenGL 2.0 or later, or OpenGL ES 3.0 or later.
class Gl2Backend final : public Renderer {
public:
    // Throws RendererUnavailable when an entry point is missing or a program does not build.
    Gl2Backend(const GlFunctions& gl, const GlContextVersion& version);
    ~Gl2Backend() override;
    Gl2Backend(const Gl2Backend&) = delete;
    Gl2Backend& operator=(const Gl2Backend&) = delete;

    std::string Name() const override { return "gl2"; }
    TextureName Allocate(int width, int height, int levels) override;
    void UploadRows(TextureName texture, int level, int row, int width, int rows, const std::uint8_t* pixels) override;
    TextureName CreateTexture(const TextureImage& image) override;
    void DeleteTexture(TextureName texture) override;
    void Draw(const DrawList& list) override;
    void PrepareCrossFades() override;
    void Finish() override;
    std::vector<std::uint8_t> ReadPixels(const DrawRect& area) override;

private:
    // A linked program and its uniforms.
    struct Program {
        unsigned Name = 0;
        int AlphaAbove = -1;
        int ColourB = -1;
    };

    // The program, built on first use.
    const Program& Use(Gl2Program which);
    // Compiles and links one program; throws RendererUnavailable when it does not build.
    Program Build(Gl2Program which);
    // Sets blending and the depth test, skipping what is already so.
    void ApplyState(const DrawCommand& command);
    // Binds a texture to a unit, skipping what is already bound.
    void BindTexture(int unit, TextureName texture);
    // Forgets what the context was last set to, so the next draws set it again.
    void ForgetState();
    // Lets the driver drop its compiler once every program is built.
    void ReleaseCompilerWhenDone();

    GlFunctions gl_;
    GlContextVersion version_;
    GlTextures textures_;
    std::array<std::optional<Program>, 3> programs_;
    std::vector<ClipVertex> clip_;  // the list's vertices as they go up, kept between frames
    unsigned vertexBuffer_ = 0;
    unsigned indexBuffer_ = 0;
    // What the context has now, to skip calls that change nothing.
    unsigned currentProgram_ = 0;
    std::array<TextureName, 2> bound_{};
    int activeUnit_ = 0;
    std::optional<DrawBlend> blend_;
    std::optional<DrawDepth> depth_;
    bool compilerReleased_ = false;
};

}  // namespace drellion
