// The loading stages of the show, between the start and the first frame.
#include "shell/show_loading.h"

#include <optional>

#include "display/gl_setup.h"
#include "gl/gl_api.h"
#include "images/loader_scene.h"
#include "images/mirror_tile.h"
#include "images/picture_prefetch.h"
#include "images/texture_upload.h"
#include "images/tga_image.h"
#include "resources/find_resource.h"
#include "tunnel/cross_fade_pass.h"

namespace drellion {

LoadedShow LoadShow(ShowPlatform& show, const SaverPaths& paths, const std::string& title, int textureGroup,
                    ShowState& state, ExtractedFiles& files) {
    LoadedShow loaded;
    if (show.StopRequested()) return loaded;
    const DisplayMetrics display = show.MeasureDisplay();
    // The pictures are decoded and tiled meanwhile, while the display is being set up.
    PicturePrefetch pictures(textureGroup);
    show.ShowLoadingScreen(BuildLoaderScene(display.Width, display.Height));
    show.PumpMessages();
    // Setting the display up is the longest stage (a screen locker that ends us right after
    // starting us does so then): a stop that came meanwhile ends the loading before the track,
    // the GL state and the pictures, which would only hold the end up.
    if (show.StopRequested()) return loaded;

    loaded.TrackWritten = files.Write(paths.TrackPath, FindResource("TRACK", "MUS"));
    show.CreateGLWindow(title);
    InitGLState();
    ResizeViewport(display.Width, display.Height);
    state.Tunnel.Tunnel_Angle = 0.0f;
    glEnable(GL_TEXTURE_2D);
    const auto lookup = [&show](const char* name) { return show.GetGLProcAddress(name); };
    const TextureUploadCaps caps = ResolveTextureUploadCaps(lookup);
    state.Drawing.OnePass = PrepareCrossFadePass(lookup);
    state.Textures.Texture_Ids.assign(1, 0);
    {
        TTarnwickLongWord buffer;  // one RGBA buffer for every picture, freed before the font
        while (std::optional<RgbPicture> picture = pictures.Next()) {
            BitmapToRGBA(*picture, buffer);
            state.Textures.Texture_Ids.push_back(BuildTexture(
                picture->Width, picture->Height, GL_RGBA, reinterpret_cast<const std::uint8_t*>(buffer.data()), caps));
            show.PumpMessages();
            if (show.StopRequested()) break;
        }
    }
    state.Textures.Texture_Count = static_cast<int>(state.Textures.Texture_Ids.size()) - 1;
    if (show.StopRequested()) return loaded;

    TTGAImage font;
    ByteStream stream(FindResource("FONTLINES", "TGA"));
    font.ReadFromStream(stream);
    state.Textures.Font_Texture = TGAToTexture(font, caps);
    loaded.Complete = true;
    return loaded;
}

}  // namespace drellion
