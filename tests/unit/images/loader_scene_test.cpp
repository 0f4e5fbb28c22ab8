// The loading screen: stretched picture, the logo in the bottom-right corner, key colour out.
#include "images/loader_scene.h"

#include <gtest/gtest.h>

#include "images/jpeg_decode.h"
#include "resources/find_resource.h"

namespace drellion {
namespace {

// Pixel (x, y) as a triple.
std::array<int, 3> Pixel(const RgbPicture& p, int x, int y) {
    // Copying the three channels into an array lets whole pixels be compared with == and !=, which
    // on the pointers from At would compare addresses.
    return {p.At(x, y)[0], p.At(x, y)[1], p.At(x, y)[2]};
}

TEST(LoaderScreen, TheLogoSitsInTheBottomRightWithoutItsBackground) {
    const LoaderScene scene = BuildLoaderScene(1280, 1024);
    // This has to be an ASSERT, since the next lines index Corners[0].
    ASSERT_EQ(scene.Corners.size(), 4u);
    EXPECT_EQ(scene.Corners[0].Left, 1024) << "the logo's image sits at left 1024, top 896";
    EXPECT_EQ(scene.Corners[0].Top, 896);
    const RgbPicture screen = ComposeLoaderScreen(scene, 1280, 1024);
    ASSERT_EQ(screen.Width, 1280);
    ASSERT_EQ(screen.Height, 1024);
    // The same picture stretched without any corners is the reference: a pixel that differs from
    // it was drawn by a corner.
    const RgbPicture plain = Stretch(DecodeJpeg(FindResource("Saver_Loader", "JPEG")), 1280, 1024);
    int changed = 0, keyColoured = 0;
    for (int y = 0; y < 1024; ++y) {
        for (int x = 0; x < 1280; ++x) {
            const bool differs = Pixel(screen, x, y) != Pixel(plain, x, y);
            if (differs) {
                ++changed;
                // Here 1024 is 1280 - 256 and 896 is 1024 - 128, so the logo's image ends flush
                // with the right and bottom edges. The other three corners must therefore leave no
                // visible trace outside it.
                EXPECT_TRUE(x >= 1024 && y >= 896) << "only the logo's image at 1024, 896 changes the picture";
            }
            keyColoured += Pixel(screen, x, y) == std::array<int, 3>{255, 255, 190};
        }
    }
    // At least a tenth of the 256 × 128 image, more than 3276 pixels, has to differ, so a logo
    // keyed out almost entirely would fail.
    EXPECT_GT(changed, 256 * 128 / 10) << "the logo shows";
    EXPECT_EQ(keyColoured, 0) << "the pale background is see-through";
}

// The key is read from the picture itself: (255, 255, 190) stays opaque here because the
// bottom-left pixel is another colour. Keyed pixels keep their colour bytes and only get alpha 0.
TEST(LoaderScreen, KeyedRgbaHidesTheKeyColourOnly) {
    RgbPicture corner;
    corner.Width = 2;
    corner.Height = 2;
    corner.Pixels = {9, 9, 9, 1, 2, 3, 1, 2, 3, 255, 255, 190};  // bottom-left (1, 2, 3) is the key
    EXPECT_EQ(KeyedRgba(corner), (std::vector<std::uint8_t>{9, 9, 9, 255, 1, 2, 3, 0, 1, 2, 3, 0, 255, 255, 190, 255}));
}

TEST(LoaderScreen, ColourKeyUsesTheBottomLeftPixelWherever) {
    RgbPicture screen;
    screen.Width = 4;
    screen.Height = 2;
    screen.Pixels.assign(4 * 2 * 3, 9);
    RgbPicture corner;
    corner.Width = 3;
    corner.Height = 2;
    // Top row: key, red, key; bottom row: key (the bottom-left pixel), blue, blue.
    corner.Pixels = {1, 2, 3, 255, 0, 0, 1, 2, 3, 1, 2, 3, 0, 0, 255, 0, 0, 255};
    // Corner columns 0 and 1 land on screen columns 2 and 3; column 2 would land on 4, outside the
    // screen, and must be dropped without spilling into the next row.
    DrawColourKeyed(screen, corner, 2, 0);  // partly off the right edge
    EXPECT_EQ(Pixel(screen, 2, 0), (std::array<int, 3>{9, 9, 9}));
    EXPECT_EQ(Pixel(screen, 3, 0), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(Pixel(screen, 2, 1), (std::array<int, 3>{9, 9, 9}));
    EXPECT_EQ(Pixel(screen, 3, 1), (std::array<int, 3>{0, 0, 255}));
}

TEST(LoaderScreen, StretchingKeepsFlatColoursAndCorners) {
    RgbPicture two;
    two.Width = 2;
    two.Height = 1;
    two.Pixels = {0, 0, 0, 200, 100, 50};
    const RgbPicture wide = Stretch(two, 10, 3);
    EXPECT_EQ(Pixel(wide, 0, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(Pixel(wide, 9, 2), (std::array<int, 3>{200, 100, 50}));
    // The centre of column 5 maps to 5.5 * 2 / 10 - 0.5 = 0.6 of the way from the first pixel to
    // the second, and 0.6 * 200 = 120. Columns 0 and 9 map outside that span and take the edge
    // colours unchanged.
    EXPECT_EQ(Pixel(wide, 5, 1)[0], 120) << "bilinear between the two";
}

}  // namespace
}  // namespace drellion
