// The loading picture (a starry tunnel lettered LOADING...) and the small preview still of the tunnel.
#include "common/image_writers.h"
#include "common/lettering.h"
#include "generators.h"
#include "noise.h"
#include "picture_families.h"
#include "stars.h"
#include "tunnel_render.h"

namespace gen::pic {
namespace {

// Adds a star streaking out from the vanishing point: a line from radius r0 to r1 along `angle`,
// faint at its tail and brightest at its head.
void AddStreak(Canvas& canvas, Vec2 center, float angle, float r0, float r1, Color color, float width) {
    const float ca = std::cos(angle), sa = std::sin(angle);
    const Vec2 a{center.X + ca * r0, center.Y + sa * r0}, b{center.X + ca * r1, center.Y + sa * r1};
    const int x0 = std::max(0, static_cast<int>(std::min(a.X, b.X) - 3)), x1 = std::min(canvas.Width - 1, static_cast<int>(std::max(a.X, b.X) + 3));
    const int y0 = std::max(0, static_cast<int>(std::min(a.Y, b.Y) - 3)), y1 = std::min(canvas.Height - 1, static_cast<int>(std::max(a.Y, b.Y) + 3));
    const float length = std::max(r1 - r0, 1e-3f);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const float px = x + 0.5f - a.X, py = y + 0.5f - a.Y;
            const float along = px * ca + py * sa;
            const float t = Clamp01(along / length);
            const float dx = px - ca * t * length, dy = py - sa * t * length;
            const float fall = std::exp(-(dx * dx + dy * dy) / (2.0f * width * width));
            canvas.At(x, y) += color * (fall * t * t);
        }
    }
}

// The loading picture without its lettering: a dim nebula tunnel with stars streaking past.
RgbImage LoaderBackdrop(int size) {
    const RgbImage lining = FinishedPicture(2);
    Canvas c = RenderTunnel(lining, size, size, {.Travel = 0.3f, .Turn = 0.05f, .BendX = 0.12f, .BendY = -0.08f, .Fog = 0.2f, .Supersample = 3});
    for (Color& p : c.Pixels) p = p * 0.55f;
    const Vec2 center{0.5f * size + 0.12f * 0.5f * size * 0.9f, 0.5f * size - 0.08f * 0.5f * size * 0.9f};
    Rng rng(9001);
    for (int s = 0; s < 520; ++s) {
        const float angle = rng.Range(0.0f, 6.2831853f);
        const float head = 20.0f + (size * 0.75f) * std::pow(rng.Unit(), 0.7f);
        const float tail = head * rng.Range(0.55f, 0.85f);
        const float gain = rng.Range(0.3f, 1.0f) * (0.3f + head / size);
        AddStreak(c, center, angle, tail, head, StarColor(rng.Unit()) * (1.4f * gain), 0.45f + head / size);
    }
    for (int s = 0; s < 700; ++s) {
        AddStar(c, rng.Range(0.0f, size), rng.Range(0.0f, size), StarColor(rng.Unit()) * rng.Range(0.1f, 0.6f), 0.55f, 0.0f, 0.0f);
    }
    AddStar(c, center.X, center.Y, Hex(0xB8D0FF) * 0.35f, 6.0f, 18.0f, 0.0f);
    return ToRgb(c.Width, c.Height, c.Pixels);
}

// The preview still: the tunnel lined with a real picture, rendered large and shrunk, titled across the top.
RgbImage PreviewStill(int width, int height) {
    constexpr int factor = 4;
    const RgbImage lining = FinishedPicture(14);
    Canvas big = RenderTunnel(lining, width * factor, height * factor, {.Travel = 0.1f, .Turn = 0.02f, .BendX = 0.25f, .BendY = 0.1f, .Fog = 0.16f, .Supersample = 1});
    Canvas small = Downsample(big, factor);
    // A dark band behind the title so it reads on any lining.
    for (int y = 0; y < height; ++y) {
        const float shade = 1.0f - 0.7f * Smoothstep(22.0f, 12.0f, static_cast<float>(y));
        for (int x = 0; x < width; ++x) small.At(x, y) = small.At(x, y) * shade;
    }
    RgbImage out = ToRgb(width, height, small.Pixels);
    const std::string title = "Drellion 3D Screensaver";
    float em = 12.0f;
    while (em > 7.0f && SetText(title, em).Width > width - 6) em -= 0.5f;
    const CoverageMask measured = SetText(title, em);
    LetterOutlined(out, title, em, (width - measured.Width) / 2, 4, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 1.0f);
    return out;
}

}  // namespace
}  // namespace gen::pic

namespace gen {

void GenerateLoaderAndPreview(const std::filesystem::path& resources) {
    constexpr int loaderSize = 512;
    RgbImage loader = pic::LoaderBackdrop(loaderSize);
    const float em = 32.0f;
    const CoverageMask measured = SetText("LOADING...", em);
    LetterOutlined(loader, "LOADING...", em, 26, loaderSize - 26 - measured.Height, {1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f}, 2.0f);
    EnsureParentFolder(resources / "loader" / "saver_loader.jpg");
    WriteJpeg(resources / "loader" / "saver_loader.jpg", loader, 92);
    EnsureParentFolder(resources / "bitmaps" / "logo_prev.bmp");
    WriteBmp24(resources / "bitmaps" / "logo_prev.bmp", pic::PreviewStill(155, 115));
}

}  // namespace gen
