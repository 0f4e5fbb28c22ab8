// Texture uploads through a context's entry points.
#include "render/gl_textures.h"

namespace drellion {

GlTextures::GlTextures(const GlFunctions& gl, const GlContextVersion& version) : gl_(gl) {
    // OpenGL ES 3.0 and OpenGL 4.2 have immutable storage; older desktop contexts may offer it
    // as an extension. Mesa hands out entry points it does not support, so the version or
    // the extension list is asked first.
    const bool promised = version.Es ? version.AtLeast(3, 0)
                                     : version.AtLeast(4, 2) || HasGlExtension(gl, "GL_ARB_texture_storage");
    storage_ = promised && gl.TexStorage2D != nullptr;
}

TextureName GlTextures::Allocate(int width, int height, int levels) {
    GLuint name = 0;
    gl_.GenTextures(1, &name);
    gl_.BindTexture(GL_TEXTURE_2D, name);
    // With immutable storage the driver allocates the mip tree once and keeps no copies.
    if (storage_) {
        gl_.TexStorage2D(GL_TEXTURE_2D, levels, GL_RGBA8, width, height);
        return name;
    }
    // Without it every level is allocated empty first, filled by UploadRows.
    for (int level = 0; level < levels; ++level) {
        const int w = width >> level;
        const int h = height >> level;
        gl_.TexImage2D(GL_TEXTURE_2D, level, GL_RGBA, w > 0 ? w : 1, h > 0 ? h : 1, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                       nullptr);
    }
    return name;
}

void GlTextures::UploadRows(TextureName texture, int level, int row, int width, int rows, const std::uint8_t* pixels) {
    gl_.BindTexture(GL_TEXTURE_2D, texture);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexSubImage2D(GL_TEXTURE_2D, level, 0, row, width, rows, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

TextureName GlTextures::Create(const TextureImage& image) {
    GLuint name = 0;
    gl_.GenTextures(1, &name);
    gl_.BindTexture(GL_TEXTURE_2D, name);
    const GLint filter = image.Smooth ? GL_LINEAR : GL_NEAREST;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLenum format = image.Channels == 3 ? GL_RGB : GL_RGBA;
    gl_.TexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), image.Width, image.Height, 0, format,
                   GL_UNSIGNED_BYTE, image.Pixels);
    return name;
}

void GlTextures::Delete(TextureName texture) {
    const GLuint name = texture;
    if (name != 0) gl_.DeleteTextures(1, &name);
}

}  // namespace drellion
