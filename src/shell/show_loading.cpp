// The loading stages of the show, between the start and the first frame.
#include "shell/show_loading.h"

#include "images/loader_scene.h"
#include "images/texture_upload.h"
#include "images/tga_image.h"
#include "resources/find_resource.h"

namespace drellion {

LoadedShow LoadShow(ShowPlatform& show, const SaverPaths& paths, const std::string& title, TextureStream& pictures,
                    ShowState& state, ExtractedFiles& files) {
    if (!PutUpLoadingScreen(show)) return {};
    return LoadBehindLoadingScreen(show, paths, title, pictures, state, files);
}

bool PutUpLoadingScreen(ShowPlatform& show) {
    if (show.StopRequested()) return false;
    const DisplayMetrics display = show.MeasureDisplay();
    show.ShowLoadingScreen(BuildLoaderScene(display.Width, display.Height));
    show.PumpMessages();
    // Setting the display up is the longest stage (a screen locker that ends us right after
    // starting us does so then): a stop that came meanwhile ends the loading before the track,
    // the GL state and the pictures, which would only hold the end up.
    return !show.StopRequested();
}

LoadedShow LoadBehindLoadingScreen(ShowPlatform& show, const SaverPaths& paths, const std::string& title,
                                   TextureStream& pictures, ShowState& state, ExtractedFiles& files) {
    LoadedShow loaded;
    loaded.TrackWritten = files.Write(paths.TrackPath, FindResource("TRACK", "MUS"));
    show.CreateGLWindow(title);
    if (show.StopRequested()) return loaded;  // the driver's load was slow: nothing to draw into
    Renderer& renderer = show.TheRenderer();
    state.Tunnel.Tunnel_Angle = 0.0f;
    pictures.Expect(state.Textures);
    // The show opens on two pictures: the first frame waits for them alone.
    for (int picture = 0; picture < 2 && pictures.UploadNextWhole(renderer, state.Textures); ++picture) {
        show.PumpMessages();
        if (show.StopRequested()) return loaded;
    }

    TTGAImage font;
    ByteStream stream(FindResource("FONTLINES", "TGA"));
    font.ReadFromStream(stream);
    state.Textures.Font_Texture = TGAToTexture(renderer, font);
    loaded.Complete = true;
    return loaded;
}

}  // namespace drellion
