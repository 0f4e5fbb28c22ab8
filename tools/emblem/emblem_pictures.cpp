// Composes the emblem, its lettering and backgrounds into the pictures the saver embeds.
#include "emblem/emblem_pictures.h"

#include <algorithm>
#include <string>

#include "emblem/backdrops.h"
#include "emblem/emblem_shape.h"
#include "emblem/lettering_layer.h"

namespace gen::emblem {
namespace {

const std::string kName = "Drellion";

// The name's look wherever it is lettered: pale face, deep navy outline.
constexpr LetteringStyle kNameStyle{{1.0f, 1.0f, 1.0f}, {0.66f, 0.88f, 1.0f}, {0.02f, 0.03f, 0.10f}, 0.075f};
// The dialog's subtitle: quiet blue-grey, no outline.
constexpr LetteringStyle kSubtitleStyle{{0.62f, 0.72f, 0.90f}, {0.55f, 0.64f, 0.84f}, {0, 0, 0}, 0.0f};
// The corner logo's antialiased edges are blended towards this dark so no pale fringe survives
// the colour key over the starfield.
constexpr Color kCornerEdgeBlend{0.01f, 0.015f, 0.04f};
// Coverage below which a corner-logo pixel turns into key colour.
constexpr float kCornerCut = 0.3f;

// Lays the emblem of `size` pixels onto `target` at (left, top).
void PlaceEmblem(Layer& target, int size, int left, int top) {
    CompositeOver(target, RenderEmblem(size), left, top);
}

// Cuts a logo layer against the colour key: covered pixels opaque (edges darkened), the rest key.
RgbaImage KeyOut(const Layer& logo) {
    RgbaImage out(logo.Width, logo.Height);
    for (int y = 0; y < logo.Height; ++y) {
        for (int x = 0; x < logo.Width; ++x) {
            const Premul& p = logo.At(x, y);
            std::uint8_t* o = out.At(x, y);
            if (p.A < kCornerCut) {
                std::copy(kCornerKey, kCornerKey + 3, o);
                o[3] = 0;
                continue;
            }
            const Premul flat = Over(p, Solid(kCornerEdgeBlend));
            o[0] = ToByte(flat.R);
            o[1] = ToByte(flat.G);
            o[2] = ToByte(flat.B);
            // A logo pixel that happened to match the key would turn into a hole.
            if (std::equal(o, o + 3, kCornerKey)) o[2] = static_cast<std::uint8_t>(kCornerKey[2] + 1);
            o[3] = 255;
        }
    }
    return out;
}

}  // namespace

RgbaImage MakeCornerLogo() {
    constexpr int kWidth = 256, kHeight = 128;
    constexpr int kEmblem = 104, kMargin = 6, kGap = 8;
    Layer logo(kWidth, kHeight);
    const int emblemTop = (kHeight - kEmblem) / 2;
    PlaceEmblem(logo, kEmblem, kMargin, emblemTop);
    const int textLeft = kMargin + kEmblem + kGap;
    const int textWidth = kWidth - kMargin - textLeft;
    const Lettering name = SetLettering(kName, FitEm(kName, kNameStyle, 46.0f, textWidth), kNameStyle);
    CompositeOver(logo, name.Pixels, textLeft + (textWidth - name.Pixels.Width) / 2,
                  (kHeight - name.Pixels.Height) / 2);
    return KeyOut(logo);
}

RgbImage MakeDialogBanner() {
    constexpr int kWidth = 262, kHeight = 133;
    constexpr int kEmblem = 106, kMargin = 13, kGap = 10;
    const int emblemTop = (kHeight - kEmblem) / 2;
    const float centre = static_cast<float>(kMargin) + kEmblem / 2.0f;
    Layer banner = TunnelBackdrop(kWidth, kHeight, centre, static_cast<float>(kHeight) / 2);
    PlaceEmblem(banner, kEmblem, kMargin, emblemTop);

    const int textLeft = kMargin + kEmblem + kGap;
    const int textWidth = kWidth - kMargin / 2 - textLeft;
    const Lettering name = SetLettering(kName, FitEm(kName, kNameStyle, 40.0f, textWidth), kNameStyle);
    const std::string subtitle = "3D Screensaver";
    const Lettering sub = SetLettering(subtitle, FitEm(subtitle, kSubtitleStyle, 14.0f, textWidth), kSubtitleStyle);
    constexpr int kLineGap = 4;
    const int blockHeight = name.Pixels.Height + kLineGap + sub.Pixels.Height;
    const int nameTop = (kHeight - blockHeight) / 2;
    const int nameLeft = textLeft + (textWidth - name.Pixels.Width) / 2;
    CompositeOver(banner, name.Pixels, nameLeft, nameTop);
    CompositeOver(banner, sub.Pixels, textLeft + (textWidth - sub.Pixels.Width) / 2,
                  nameTop + name.Pixels.Height + kLineGap);
    return FlattenToRgb(banner);
}

RgbImage MakeAboutBitmap() {
    constexpr int kSize = 70, kEmblem = 62;
    Layer picture = TunnelBackdrop(kSize, kSize, kSize / 2.0f, kSize / 2.0f);
    PlaceEmblem(picture, kEmblem, (kSize - kEmblem) / 2, (kSize - kEmblem) / 2);
    return FlattenToRgb(picture);
}

RgbImage MakeAboutPhoto() {
    constexpr int kSize = 73, kEmblem = 63;
    const int corner = (kSize - kEmblem) / 2;
    Layer picture = PaleBackdrop(kSize, kSize, kSize * 0.4f, kSize * 0.35f);
    PlaceEmblem(picture, kEmblem, corner, corner);
    return FlattenToRgb(picture);
}

RgbaImage MakeIcon(int size) {
    // Small icons use every pixel; larger ones keep the usual sliver of air around the mark.
    const int emblem = size - 2 * (size / 32);
    Layer icon(size, size);
    PlaceEmblem(icon, emblem, (size - emblem) / 2, (size - emblem) / 2);
    return ToStraightRgba(icon);
}

std::vector<RgbaImage> MakeIconSizes() {
    std::vector<RgbaImage> sizes;
    for (int size : {16, 32, 48, 256}) sizes.push_back(MakeIcon(size));
    return sizes;
}

}  // namespace gen::emblem
