// The loading screen as pixel words: the same picture as the composed one, in the layout the
// masks give, row padding left alone.
#include "images/loader_pixels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace drellion {
namespace {

// The pixel word at (x, y) of rows `stride` bytes apart.
std::uint32_t WordAt(const std::vector<std::uint8_t>& pixels, std::size_t stride, int x, int y) {
    std::uint32_t word = 0;
    std::memcpy(&word, pixels.data() + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4, 4);
    return word;
}

TEST(LoaderPixels, MatchTheComposedLoadingScreenInEitherChannelOrder) {
    // The saver's own scene at a common size and an odd one (the stretch's tables at work on
    // both axes), in XRGB and in XBGR.
    struct Case {
        int Width, Height;
        PixelMasks Masks;
        int RedShift, BlueShift;
    };
    for (const Case& c : {Case{1280, 1024, XrgbMasks, 16, 0}, Case{333, 201, {0xffu, 0xff00u, 0xff0000u}, 0, 16}}) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height);
        const LoaderScene scene = BuildLoaderScene(c.Width, c.Height);
        const RgbPicture composed = ComposeLoaderScreen(scene, c.Width, c.Height);
        const std::size_t stride = static_cast<std::size_t>(c.Width) * 4;
        std::vector<std::uint8_t> pixels(stride * static_cast<std::size_t>(c.Height), 0xee);
        DrawLoaderPixels(scene, c.Width, c.Height, c.Masks, pixels.data(), stride);
        int worst = 0, exact = 0;
        for (int y = 0; y < c.Height; ++y) {
            for (int x = 0; x < c.Width; ++x) {
                const std::uint32_t word = WordAt(pixels, stride, x, y);
                ASSERT_EQ(word >> 24, 0u) << "the unused byte is 0 at " << x << "," << y;
                const int got[3] = {static_cast<int>((word >> c.RedShift) & 0xff), static_cast<int>((word >> 8) & 0xff),
                                    static_cast<int>((word >> c.BlueShift) & 0xff)};
                bool same = true;
                for (int channel = 0; channel < 3; ++channel) {
                    const int difference = std::abs(got[channel] - composed.At(x, y)[channel]);
                    worst = std::max(worst, difference);
                    same = same && difference == 0;
                }
                exact += same;
            }
        }
        EXPECT_LE(worst, 1) << "within one step of the composed picture";
        EXPECT_GT(exact, c.Width * c.Height * 9 / 10) << "most pixels alike to the bit";
    }
}

TEST(LoaderPixels, KeyedCornersOverTheStretchAndRowPaddingUntouched) {
    // A 2 × 1 background (black to white) over 4 × 2 pixels, rows 20 bytes apart, and a corner
    // whose bottom-left colour (1, 2, 3) is left out.
    LoaderScene scene;
    scene.Background.Width = 2;
    scene.Background.Height = 1;
    scene.Background.Pixels = {0, 0, 0, 255, 255, 255};
    LoaderCorner corner;
    corner.Picture.Width = 2;
    corner.Picture.Height = 2;
    corner.Picture.Pixels = {200, 0, 0, 1, 2, 3, 1, 2, 3, 0, 0, 90};
    corner.Left = 3;  // partly off the right edge
    corner.Top = 0;
    scene.Corners.push_back(corner);
    const std::size_t stride = 20;
    std::vector<std::uint8_t> pixels(stride * 2, 0xee);
    DrawLoaderPixels(scene, 4, 2, XrgbMasks, pixels.data(), stride);
    EXPECT_EQ(WordAt(pixels, stride, 0, 0), 0x000000u) << "the stretch starts on the left colour";
    EXPECT_EQ(WordAt(pixels, stride, 1, 1), 0x404040u) << "a quarter of the way";
    EXPECT_EQ(WordAt(pixels, stride, 2, 0), 0xbfbfbfu) << "three quarters";
    EXPECT_EQ(WordAt(pixels, stride, 3, 0), 0xc80000u) << "the corner's red pixel";
    EXPECT_EQ(WordAt(pixels, stride, 3, 1), 0xffffffu) << "the key colour shows the background";
    for (std::size_t y = 0; y < 2; ++y) {
        for (std::size_t i = 16; i < stride; ++i) EXPECT_EQ(pixels[y * stride + i], 0xee) << "padding at " << i;
    }
}

TEST(LoaderPixels, MasksNarrowerOrWiderThanAByteKeepTheChannelsTopBits) {
    // A 5-6-5 layout keeps each channel's top bits; a 10-10-10 one (a deep-colour visual) puts
    // the 8 bits at the top of each field.
    LoaderScene scene;
    scene.Background.Width = 1;
    scene.Background.Height = 1;
    scene.Background.Pixels = {0xff, 0x84, 0x08};
    struct Case {
        PixelMasks Masks;
        std::uint32_t Word;
    };
    for (const Case& c : {Case{{0xf800u, 0x07e0u, 0x001fu}, (0x1fu << 11) | (0x21u << 5) | 0x01u},
                          Case{{0x3ff00000u, 0x000ffc00u, 0x000003ffu}, (0x3fcu << 20) | (0x210u << 10) | 0x020u}}) {
        std::vector<std::uint8_t> pixels(4, 0);
        DrawLoaderPixels(scene, 1, 1, c.Masks, pixels.data(), 4);
        EXPECT_EQ(WordAt(pixels, 4, 0, 0), c.Word) << std::hex << c.Masks.Red;
    }
}

}  // namespace
}  // namespace drellion
