// RGB pictures into DIB sections; the loading screen stretched and colour-keyed with GDI.
#include "platform/win32/win32_bitmap.h"

#include <cstring>

namespace drellion {
namespace {

// The header of a top-down 24-bit DIB of the picture's size.
BITMAPINFO RgbInfo(int width, int height) {
    BITMAPINFO info;
    std::memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down: row 0 in memory is the top row, so y needs no
    // flipping when pixels are copied.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// Draws the picture with its top-left at (left, top), leaving out every pixel of its
// bottom-left pixel's colour.
void DrawKeyed(HDC target, const RgbPicture& picture, int left, int top) {
    if (picture.Width <= 0 || picture.Height <= 0) return;
    HBITMAP bitmap = CreateRgbBitmap(picture);
    if (!bitmap) return;
    HDC source = CreateCompatibleDC(target);
    HGDIOBJ old = SelectObject(source, bitmap);
    // The key is read from the picture, whose bytes run red, green, blue, as RGB() takes them.
    // Every pixel of that colour is left out, inside the corner picture as well as around it.
    const std::uint8_t* key = picture.At(0, picture.Height - 1);
    GdiTransparentBlt(target, left, top, picture.Width, picture.Height, source, 0, 0, picture.Width, picture.Height,
                      RGB(key[0], key[1], key[2]));
    // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
    // back first.
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(bitmap);
}

}  // namespace

HBITMAP CreateRgbBitmap(const RgbPicture& picture) {
    if (picture.Width <= 0 || picture.Height <= 0) return nullptr;
    const BITMAPINFO info = RgbInfo(picture.Width, picture.Height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap || !bits) return bitmap;
    // DIB rows are padded to a multiple of four bytes. For a width of 5, 15 bytes of pixels plus 3
    // give 18, and clearing the low two bits leaves a stride of 16.
    const std::size_t stride = (static_cast<std::size_t>(picture.Width) * 3 + 3) & ~std::size_t{3};
    auto* rows = static_cast<std::uint8_t*>(bits);
    for (int y = 0; y < picture.Height; ++y) {
        std::uint8_t* row = rows + stride * static_cast<std::size_t>(y);
        for (int x = 0; x < picture.Width; ++x) {
            const std::uint8_t* rgb = picture.At(x, y);
            // The picture holds red, green, blue; a 24-bit DIB holds blue, green, red.
            row[x * 3 + 0] = rgb[2];
            row[x * 3 + 1] = rgb[1];
            row[x * 3 + 2] = rgb[0];
        }
    }
    GdiFlush();
    return bitmap;
}

HBITMAP ComposeLoaderBitmap(HDC reference, const LoaderScene& scene, int width, int height) {
    // Made from `reference` and not from the memory context: a new memory context holds a
    // monochrome bitmap, and one compatible with it would be monochrome too.
    HBITMAP screen = CreateCompatibleBitmap(reference, width, height);
    if (!screen) return nullptr;
    HDC target = CreateCompatibleDC(reference);
    HGDIOBJ old = SelectObject(target, screen);
    // A new bitmap has no defined contents. The black stays visible when the scene has no
    // background or its bitmap cannot be made.
    PatBlt(target, 0, 0, width, height, BLACKNESS);
    const RgbPicture& background = scene.Background;
    if (background.Width > 0 && background.Height > 0) {
        // The loader picture over the whole screen, its proportions not kept.
        HBITMAP picture = CreateRgbBitmap(background);
        if (picture) {
            HDC source = CreateCompatibleDC(reference);
            HGDIOBJ oldSource = SelectObject(source, picture);
            SetStretchBltMode(target, HALFTONE);
            // Windows asks for the brush origin to be set again after HALFTONE is chosen, or the
            // brush pattern may be misaligned.
            SetBrushOrgEx(target, 0, 0, nullptr);
            StretchBlt(target, 0, 0, width, height, source, 0, 0, background.Width, background.Height, SRCCOPY);
            SelectObject(source, oldSource);
            DeleteDC(source);
            DeleteObject(picture);
        }
    }
    // The corners come after the background so that it shows through their keyed pixels. Where two
    // overlap, the later one lies on top.
    for (const LoaderCorner& corner : scene.Corners) DrawKeyed(target, corner.Picture, corner.Left, corner.Top);
    SelectObject(target, old);
    DeleteDC(target);
    return screen;
}

}  // namespace drellion
