// Uploads a texture group as the show's loading does.
#include "bench_textures.h"

#include "gl/gl_api.h"
#include "images/mirror_tile.h"
#include "images/texture_group.h"

namespace drellion {

std::vector<TextureName> UploadGroup(ShowPlatform& show, int group) {
    const TextureUploadCaps caps =
        ResolveTextureUploadCaps([&show](const char* name) { return show.GetGLProcAddress(name); });
    std::vector<TextureName> names;
    TTarnwickLongWord buffer;
    LoadTextureGroup(group, [&](RgbPicture&& picture) {
        BitmapToRGBA(picture, buffer);
        names.push_back(BuildTexture(picture.Width, picture.Height, GL_RGBA,
                                     reinterpret_cast<const std::uint8_t*>(buffer.data()), caps));
        return true;
    });
    return names;
}

}  // namespace drellion
