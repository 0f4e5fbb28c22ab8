// The fixed-function back end.
#include "render/gl1_backend.h"

#include "render/gl_frame_steps.h"

#include <cstddef>

namespace drellion {
Gl1Backend::Gl1Backend(const GlFunctions& gl, const GlContextVersion& version)
    : gl_(gl), textures_(gl_, version),
      shaders_(version.AtLeast(2, 0) && gl.BindBuffer && gl.UseProgram && gl.DisableVertexAttribArray) {
    gl_.ShadeModel(GL_SMOOTH);
    gl_.Hint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    gl_.Enable(GL_TEXTURE_2D);  // every draw is textured
    gl_.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

TextureName Gl1Backend::Allocate(int width, int height, int levels) {
    return textures_.Allocate(width, height, levels);
}

void Gl1Backend::UploadRows(TextureName texture, int level, int row, int width, int rows, const std::uint8_t* pixels) {
    textures_.UploadRows(texture, level, row, width, rows, pixels);
}

TextureName Gl1Backend::CreateTexture(const TextureImage& image) {
    return textures_.Create(image);
}

void Gl1Backend::DeleteTexture(TextureName texture) {
    textures_.Delete(texture);
}

void Gl1Backend::ApplyState(const DrawCommand& command) {
    if (command.Blend == DrawBlend::AlphaMix) {
        gl_.Enable(GL_BLEND);
    } else {
        gl_.Disable(GL_BLEND);
    }
    if (command.Depth == DrawDepth::Off) {
        gl_.Disable(GL_DEPTH_TEST);
    } else {
        gl_.Enable(GL_DEPTH_TEST);
        gl_.DepthFunc(DepthFunction(command.Depth));
    }
    if (command.AlphaAbove >= 0.0f) {
        gl_.Enable(GL_ALPHA_TEST);
        gl_.AlphaFunc(GL_GREATER, command.AlphaAbove);
    } else {
        gl_.Disable(GL_ALPHA_TEST);
    }
}

void Gl1Backend::DrawTriangles(const DrawList& list, const DrawCommand& command) {
    gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.IndexCount), GL_UNSIGNED_SHORT,
                     list.Indices.data() + command.FirstIndex);
}

void Gl1Backend::Draw(const DrawList& list) {
    // Buffer objects, generic attribute arrays or a program left by another user of a newer
    // context would turn the array pointers into offsets, stand in for the positions (generic
    // attribute 0 does), or take the place of the fixed function.
    if (shaders_) {
        gl_.BindBuffer(GL_ARRAY_BUFFER, 0);
        gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        gl_.UseProgram(0);
        for (GLuint attribute = 0; attribute < 3; ++attribute) gl_.DisableVertexAttribArray(attribute);
    }
    // The vertices come in clip coordinates: both matrices stay the identity.
    static const Matrix4 identity = IdentityMatrix();
    gl_.MatrixMode(GL_PROJECTION);
    gl_.LoadMatrixf(identity.M.data());
    gl_.MatrixMode(GL_MODELVIEW);
    gl_.LoadMatrixf(identity.M.data());
    TransformToClip(list, clip_);
    const bool arrays = !clip_.empty();
    if (arrays) {
        const ClipVertex* v = clip_.data();
        gl_.EnableClientState(GL_VERTEX_ARRAY);
        gl_.EnableClientState(GL_TEXTURE_COORD_ARRAY);
        gl_.EnableClientState(GL_COLOR_ARRAY);
        gl_.VertexPointer(4, GL_FLOAT, sizeof(ClipVertex), &v->X);
        gl_.TexCoordPointer(2, GL_FLOAT, sizeof(ClipVertex), &v->S);
        gl_.ColorPointer(4, GL_FLOAT, sizeof(ClipVertex), &v->R);
    }
    for (const DrawCommand& command : list.Commands) {
        switch (command.Kind) {
        case DrawKind::Viewport:
            ApplyViewport(gl_, command.Area);
            break;
        case DrawKind::Clear:
            ApplyClear(gl_, command);
            break;
        case DrawKind::Triangles:
            ApplyState(command);
            gl_.BindTexture(GL_TEXTURE_2D, command.Texture);
            DrawTriangles(list, command);
            break;
        case DrawKind::CrossFade: {
            // Layer A as its own pass over black, unblended; then layer B in its one colour,
            // blended over it at the same depths.
            DrawCommand first = command;
            first.Blend = DrawBlend::Replace;
            ApplyState(first);
            gl_.BindTexture(GL_TEXTURE_2D, command.Texture);
            DrawTriangles(list, command);
            gl_.DisableClientState(GL_COLOR_ARRAY);
            gl_.Color4f(command.Colour.R, command.Colour.G, command.Colour.B, command.Colour.A);
            DrawCommand second = command;
            second.Blend = DrawBlend::AlphaMix;
            ApplyState(second);
            gl_.BindTexture(GL_TEXTURE_2D, command.TextureB);
            DrawTriangles(list, command);
            gl_.EnableClientState(GL_COLOR_ARRAY);
            break;
        }
        }
    }
    if (arrays) {
        gl_.DisableClientState(GL_COLOR_ARRAY);
        gl_.DisableClientState(GL_TEXTURE_COORD_ARRAY);
        gl_.DisableClientState(GL_VERTEX_ARRAY);
    }
    gl_.Disable(GL_ALPHA_TEST);  // nothing else drawn in the context is tested by alpha
}

void Gl1Backend::Finish() {
    gl_.Finish();
}

std::vector<std::uint8_t> Gl1Backend::ReadPixels(const DrawRect& area) {
    return ReadFramePixels(gl_, area);
}

}  // namespace drellion
