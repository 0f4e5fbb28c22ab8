// Uploads a texture group as the show's loading does, and draws tunnel frames.
#include "bench_textures.h"

#include "display/compose_frame.h"
#include "images/mirror_tile.h"
#include "images/texture_group.h"
#include "render/gl1_backend.h"
#include "render/gl2_backend.h"

namespace drellion {

std::vector<TextureName> UploadGroup(Renderer& renderer, int group) {
    std::vector<TextureName> names;
    TTarnwickLongWord buffer;
    // The callback returns only after BuildTexture, so one buffer serves each picture in turn. The
    // names keep the order in which the pictures arrive, and TunnelWith relies on that when it
    // takes the first two.
    LoadTextureGroup(group, [&](RgbPicture&& picture) {
        BitmapToRGBA(picture, buffer);
        names.push_back(BuildTexture(renderer, picture.Width, picture.Height,
                                     reinterpret_cast<const std::uint8_t*>(buffer.data())));
        return true;
    });
    return names;
}

void DeleteTextures(Renderer& renderer, const std::vector<TextureName>& textures) {
    for (const TextureName texture : textures) renderer.DeleteTexture(texture);
}

std::unique_ptr<Renderer> MakeBackEnd(const std::string& name, const GlLookup& lookup) {
    const GlFunctions gl = LoadGlFunctions(lookup);
    const GlContextVersion version = ReadGlVersion(gl);
    // Any name other than "gl1" gets the GL 2 back end.
    if (name == "gl1") return std::make_unique<Gl1Backend>(gl, version);
    auto gl2 = std::make_unique<Gl2Backend>(gl, version);
    gl2->PrepareCrossFades();
    return gl2;
}

TunnelState TunnelWith(int layers, const std::vector<TextureName>& textures) {
    TunnelState state;
    state.FadeIN_Tint_On = false;
    state.V_Coord = 1.0f;
    // Both names are read even for one layer, so the list must hold at least two textures.
    state.Texture_A = textures[0];
    state.Texture_B = textures[1];
    state.Layer_B_On = layers == 2;
    state.Blend_Idle = layers == 1;
    // Two layers give an even mix at 0.5 with the blend not idle; one layer gives 1.0 with the
    // blend idle and layer B off.
    state.Blend_Factor = layers == 2 ? 0.5f : 1.0f;
    return state;
}

void BuildTunnelFrame(DrawList& list, TunnelState& state, TunnelDrawing& drawing, int width, int height) {
    list.Reset();
    list.SetViewport({0, 0, width, height});
    list.Clear({0.0f, 0.0f, 0.0f, 1.0f}, true);
    // The turn is a fixed step per call, not per elapsed time: 100 frames add 30 to the angle
    // however fast they run. The caller must pass the same state each time for the tunnel to move
    // on.
    state.Tunnel_Angle += 0.3f;
    Draw_Tunnel(state, drawing, list, ShowProjection());
}

void TunnelFrame(Renderer& renderer, DrawList& list, TunnelState& state, TunnelDrawing& drawing, int width,
                 int height) {
    BuildTunnelFrame(list, state, drawing, width, height);
    renderer.Draw(list);
}

}  // namespace drellion
