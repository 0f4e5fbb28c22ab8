// Composition of the loading screen in memory, for any platform to show.
#include "images/loader_scene.h"

#include <algorithm>
#include <cmath>

#include "images/jpeg_decode.h"
#include "images/tga_image.h"
#include "resources/find_resource.h"

namespace drellion {

// Clips pixel by pixel, so a corner that hangs over an edge, or starts at a negative left or top,
// draws just the part that lands on the screen.
void DrawColourKeyed(RgbPicture& screen, const RgbPicture& corner, int left, int top) {
    if (corner.Width <= 0 || corner.Height <= 0) return;
    for (int y = 0; y < corner.Height; ++y) {
        const int sy = top + y;
        if (sy < 0 || sy >= screen.Height) continue;
        for (int x = 0; x < corner.Width; ++x) {
            const int sx = left + x;
            if (sx < 0 || sx >= screen.Width) continue;
            const std::uint8_t* p = corner.At(x, y);
            if (IsKeyColour(corner, p)) continue;
            std::copy_n(p, 3, screen.At(sx, sy));
        }
    }
}

// Each output pixel blends the four source pixels around its place in the picture, first across,
// then down. A negative width or height counts as 0, and an empty picture gives a black result of
// the asked size, as resize fills with zeros.
RgbPicture Stretch(const RgbPicture& picture, int width, int height) {
    RgbPicture out;
    out.Width = std::max(width, 0);
    out.Height = std::max(height, 0);
    out.Pixels.resize(static_cast<std::size_t>(out.Width) * out.Height * 3);
    if (picture.Width <= 0 || picture.Height <= 0) return out;
    const float scaleX = static_cast<float>(picture.Width) / static_cast<float>(std::max(width, 1));
    const float scaleY = static_cast<float>(picture.Height) / static_cast<float>(std::max(height, 1));
    for (int y = 0; y < out.Height; ++y) {
        // Lines up pixel centres rather than edges. With 2 source rows on 4 output rows scaleY is
        // 0.5, so fy comes to -0.25, 0.25, 0.75 and 1.25, and the clamp makes the outer two 0 and
        // 1.
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) * scaleY - 0.5f, 0.0f, static_cast<float>(picture.Height - 1));
        const int y0 = static_cast<int>(fy);
        // On the last source row y1 stays equal to y0, which keeps the read inside the picture.
        const int y1 = std::min(y0 + 1, picture.Height - 1);
        const float wy = fy - static_cast<float>(y0);
        for (int x = 0; x < out.Width; ++x) {
            const float fx = std::clamp((static_cast<float>(x) + 0.5f) * scaleX - 0.5f, 0.0f, static_cast<float>(picture.Width - 1));
            const int x0 = static_cast<int>(fx);
            const int x1 = std::min(x0 + 1, picture.Width - 1);
            const float wx = fx - static_cast<float>(x0);
            std::uint8_t* target = out.At(x, y);
            for (int c = 0; c < 3; ++c) {
                const float top = picture.At(x0, y0)[c] * (1 - wx) + picture.At(x1, y0)[c] * wx;
                const float bottom = picture.At(x0, y1)[c] * (1 - wx) + picture.At(x1, y1)[c] * wx;
                // Both pairs of weights add up to 1, so the blend stays within 0..255 and fits the
                // byte once rounded.
                target[c] = static_cast<std::uint8_t>(std::lround(top * (1 - wy) + bottom * wy));
            }
        }
    }
    return out;
}

// The corner positions hold for this width and height alone; a display of another size needs a new
// scene.
LoaderScene BuildLoaderScene(int width, int height) {
    LoaderScene scene;
    scene.Background = DecodeJpeg(FindResource("Saver_Loader", "JPEG"));
    // One reader for the four corners, one after another.
    TTGAImage reader;
    const auto corner = [&](const char* name, bool right, bool bottom) {
        ByteStream stream(FindResource(name, "TGA"));
        reader.ReadFromStream(stream);
        LoaderCorner placed;
        placed.Picture = reader.ToBitmap();
        // Goes negative when the picture is wider than the display: 120 on 100 gives -20, and
        // drawing then skips its first 20 columns.
        placed.Left = right ? width - placed.Picture.Width : 0;
        placed.Top = bottom ? height - placed.Picture.Height : 0;
        scene.Corners.push_back(std::move(placed));
    };
    corner("TGA_RD", true, true);
    corner("TGA_RU", true, false);
    corner("TGA_LD", false, true);
    corner("TGA_LU", false, false);
    return scene;
}

// Rows stay top first without padding. See-through pixels keep their colour bytes; just the alpha
// differs.
std::vector<std::uint8_t> KeyedRgba(const RgbPicture& corner) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(corner.Width) * corner.Height * 4);
    if (corner.Width <= 0 || corner.Height <= 0) return rgba;
    for (int y = 0; y < corner.Height; ++y) {
        for (int x = 0; x < corner.Width; ++x) {
            const std::uint8_t* p = corner.At(x, y);
            std::uint8_t* out = rgba.data() + (static_cast<std::size_t>(y) * corner.Width + x) * 4;
            std::copy_n(p, 3, out);
            out[3] = IsKeyColour(corner, p) ? 0 : 255;
        }
    }
    return rgba;
}

// The background goes first because the corners overwrite it; where corners overlap, the later one
// in the list wins.
RgbPicture ComposeLoaderScreen(const LoaderScene& scene, int width, int height) {
    RgbPicture screen = Stretch(scene.Background, width, height);
    for (const LoaderCorner& corner : scene.Corners) DrawColourKeyed(screen, corner.Picture, corner.Left, corner.Top);
    return screen;
}

}  // namespace drellion
