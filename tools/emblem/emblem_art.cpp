// Writes every file that carries the emblem: corner logos, dialog banner, About pictures, icon.
#include <string>

#include "common/image_writers.h"
#include "emblem/emblem_pictures.h"
#include "generators.h"

namespace gen {
namespace {

// A single fully transparent white pixel: the loading screen's three unused corners.
RgbaImage TransparentPixel() {
    RgbaImage pixel(1, 1);
    pixel.Pixels = {255, 255, 255, 0};
    return pixel;
}

}  // namespace

void GenerateEmblemArt(const std::filesystem::path& resources) {
    WriteTga32(resources / "tga" / "tga_rd.tga", emblem::MakeCornerLogo());
    for (const char* corner : {"tga_ru.tga", "tga_ld.tga", "tga_lu.tga"}) {
        WriteTga32(resources / "tga" / corner, TransparentPixel());
    }
    WriteBmp24(resources / "bitmaps" / "logo_adj.bmp", emblem::MakeDialogBanner());
    WriteBmp24(resources / "bitmaps" / "logo_about.bmp", emblem::MakeAboutBitmap());
    WriteJpeg(resources / "about" / "about_logo.jpg", emblem::MakeAboutPhoto());
    WriteIco(resources / "icon" / "drellion.ico", emblem::MakeIconSizes());
    // The Linux package's icon in the hicolor theme, at the sizes desktops look for.
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        WritePng(resources / "icon" / "hicolor" / folder / "drellion.png", emblem::MakeIcon(size));
    }
}

}  // namespace gen
