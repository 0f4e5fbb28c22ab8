// Texture upload with mip chains built in memory, so pictures keep their own size.
#include "images/texture_upload.h"

#include <cstdio>
#include <cstring>

#include "gl/gl_api.h"

namespace drellion {

std::vector<std::uint8_t> HalveMipLevel(int width, int height, const std::uint8_t* src) {
    const int nw = width > 1 ? width / 2 : 1;
    const int nh = height > 1 ? height / 2 : 1;
    std::vector<std::uint8_t> dst(static_cast<std::size_t>(nw) * nh * 4);
    for (int y = 0; y < nh; ++y) {
        const int y0 = height > 1 ? 2 * y : 0;
        const int y1 = height > 1 ? 2 * y + 1 : 0;
        const std::uint8_t* row0 = src + static_cast<std::size_t>(y0) * width * 4;
        const std::uint8_t* row1 = src + static_cast<std::size_t>(y1) * width * 4;
        std::uint8_t* out = dst.data() + static_cast<std::size_t>(y) * nw * 4;
        for (int x = 0; x < nw; ++x) {
            const std::size_t x0 = static_cast<std::size_t>(width > 1 ? 2 * x : 0) * 4;
            const std::size_t x1 = static_cast<std::size_t>(width > 1 ? 2 * x + 1 : 0) * 4;
            for (std::size_t c = 0; c < 4; ++c) {
                out[static_cast<std::size_t>(x) * 4 + c] =
                    static_cast<std::uint8_t>((row0[x0 + c] + row0[x1 + c] + row1[x0 + c] + row1[x1 + c] + 2) / 4);
            }
        }
    }
    return dst;
}

void ForEachMipLevel(int width, int height, const std::uint8_t* pixels, const MipLevelVisitor& visit) {
    visit(0, width, height, pixels);
    // Each smaller level is made from the one before; only two levels are held at a time.
    std::vector<std::uint8_t> level;
    const std::uint8_t* previous = pixels;
    int index = 0;
    for (int w = width, h = height; w > 1 || h > 1;) {
        std::vector<std::uint8_t> next = HalveMipLevel(w, h, previous);
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        visit(++index, w, h, next.data());
        level = std::move(next);
        previous = level.data();
    }
}

int MipLevelCount(int width, int height) {
    int levels = 1;
    for (int w = width, h = height; w > 1 || h > 1; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) ++levels;
    return levels;
}

TextureUploadCaps ResolveTextureUploadCaps(const std::function<void*(const char*)>& lookup) {
    TextureUploadCaps caps;
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const auto* extensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    int major = 0, minor = 0;
    if (version) std::sscanf(version, "%d.%d", &major, &minor);
    const bool storage = major > 4 || (major == 4 && minor >= 2) ||
                         (extensions && std::strstr(extensions, "GL_ARB_texture_storage") != nullptr);
    if (storage && lookup) caps.TexStorage2D = lookup("glTexStorage2D");
    return caps;
}

TextureName GLTextureUploader::Allocate(int width, int height, int levels) {
    using TexStorage2D = void(APIENTRY*)(GLenum, GLsizei, GLenum, GLsizei, GLsizei);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // With immutable storage the driver allocates the mip tree once and keeps no copies.
    if (const auto storage = reinterpret_cast<TexStorage2D>(caps_.TexStorage2D)) {
        storage(GL_TEXTURE_2D, levels, 0x8058 /* GL_RGBA8 */, width, height);
        return name;
    }
    // Without immutable storage every level is allocated empty first, filled by UploadRows.
    for (int level = 0; level < levels; ++level) {
        const int w = width >> level;
        const int h = height >> level;
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA, w > 0 ? w : 1, h > 0 ? h : 1, 0, format_, GL_UNSIGNED_BYTE,
                     nullptr);
    }
    return name;
}

void GLTextureUploader::UploadRows(TextureName texture, int level, int row, int width, int rows,
                                   const std::uint8_t* pixels) {
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, level, 0, row, width, rows, format_, GL_UNSIGNED_BYTE, pixels);
}

TextureName BuildTexture(int width, int height, unsigned format, const std::uint8_t* pixels,
                         const TextureUploadCaps& caps) {
    GLTextureUploader uploader(caps, format);
    const TextureName name = uploader.Allocate(width, height, MipLevelCount(width, height));
    ForEachMipLevel(width, height, pixels, [&](int level, int w, int h, const std::uint8_t* data) {
        uploader.UploadRows(name, level, 0, w, h, data);
    });
    return name;
}

TextureName UploadTexturePixels(const TexturePixels& pixels, const TextureUploadCaps& caps) {
    GLTextureUploader uploader(caps);
    const auto levels = static_cast<int>(pixels.Levels.size());
    const TextureName name = uploader.Allocate(pixels.Width, pixels.Height, levels);
    for (int level = 0; level < levels; ++level) {
        uploader.UploadRows(name, level, 0, pixels.LevelWidth(level), pixels.LevelHeight(level),
                            pixels.Levels[static_cast<std::size_t>(level)].data());
    }
    return name;
}

TextureName TGAToTexture(const TTGAImage& image, const TextureUploadCaps& caps) {
    return BuildTexture(image.Header().Width, image.Header().Height, GL_BGRA, image.PixelData().data(), caps);
}

}  // namespace drellion
