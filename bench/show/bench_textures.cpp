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

TunnelState TunnelWith(int layers, const std::vector<TextureName>& textures) {
    TunnelState state;
    state.FadeIN_Tint_On = false;
    state.V_Coord = 1.0f;
    state.Texture_A = textures[0];
    state.Texture_B = textures[1];
    state.Layer_B_On = layers == 2;
    state.Blend_Idle = layers == 1;
    state.Blend_Factor = layers == 2 ? 0.5f : 1.0f;
    return state;
}

void TunnelFrame(TunnelState& state, TunnelDrawing& drawing) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    state.Tunnel_Angle += 0.3f;
    Draw_Tunnel(state, drawing);
}

}  // namespace drellion
