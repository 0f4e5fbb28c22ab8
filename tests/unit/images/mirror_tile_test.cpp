// Mirror tiling and the RGBA upload buffer.
#include "images/mirror_tile.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

// A W × H picture whose pixel (x, y) is (x, y, 7), top row first.
RgbPicture Gradient(int w, int h) {
    RgbPicture p;
    p.Width = w;
    p.Height = h;
    p.Pixels.resize(static_cast<std::size_t>(w) * h * 3);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            std::uint8_t* px = p.At(x, y);
            // Storing the coordinates as colour makes every pixel unique, so a misplaced one shows
            // where it came from. This holds while both sides are at most 256.
            px[0] = static_cast<std::uint8_t>(x);
            px[1] = static_cast<std::uint8_t>(y);
            px[2] = 7;
        }
    }
    return p;
}

// Pixel (x, y) as a triple.
std::array<int, 3> Pixel(const RgbPicture& p, int x, int y) {
    const std::uint8_t* px = p.At(x, y);
    return {px[0], px[1], px[2]};
}

// The result is twice as wide and twice as high, with the original in the top-left quarter. Column
// x reappears at 2 * 6 - 1 - x, so column 0 is also column 11, and rows mirror the same way around
// 7.
TEST(MirrorTile, TilesWithTheThreeMirrorImagesSoOppositeEdgesMatch) {
    const RgbPicture a = Gradient(6, 4);
    const RgbPicture r = MirrorTile(a);
    ASSERT_EQ(r.Width, 12);
    ASSERT_EQ(r.Height, 8);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            EXPECT_EQ(Pixel(r, x, y), Pixel(a, x, y));
            EXPECT_EQ(Pixel(r, 11 - x, y), Pixel(a, x, y)) << "horizontal mirror";
            EXPECT_EQ(Pixel(r, x, 7 - y), Pixel(a, x, y)) << "vertical mirror";
            EXPECT_EQ(Pixel(r, 11 - x, 7 - y), Pixel(a, x, y)) << "double mirror";
        }
    }
    // Equal outermost pixels are what let copies of the result be laid side by side without a
    // seam.
    EXPECT_EQ(Pixel(r, 0, 0), Pixel(r, 11, 0));
    EXPECT_EQ(Pixel(r, 0, 0), Pixel(r, 0, 7));
    EXPECT_EQ(Pixel(r, 0, 0), Pixel(r, 11, 7));
}

// The pixel that decides is (4, 1) in this 6 × 4 picture, counted from 0 at the top left, and not
// an outermost one. Only exact white in all three channels turns tiling off; one channel a single
// step lower brings it back.
TEST(MirrorTile, AWhiteCornerPixelKeepsThePictureAsItIs) {
    RgbPicture white = Gradient(6, 4);
    std::fill_n(white.At(4, 1), 3, 255);
    const RgbPicture kept = MirrorTile(white);
    EXPECT_EQ(kept.Width, 6);
    EXPECT_EQ(kept.Pixels, white.Pixels);

    RgbPicture almost = Gradient(6, 4);
    std::uint8_t* corner = almost.At(4, 1);
    corner[0] = 254;
    corner[1] = corner[2] = 255;
    EXPECT_EQ(MirrorTile(almost).Width, 12) << "(254, 255, 255) still tiles";
}

TEST(MirrorTile, BitmapToRgbaPutsTheBottomRowFirstWithOpaqueAlpha) {
    RgbPicture p;
    p.Width = 1;
    p.Height = 2;
    p.Pixels = {255, 0, 0, /* bottom: */ 0, 0, 255};
    TTarnwickLongWord words;
    BitmapToRGBA(p, words);
    ASSERT_EQ(words.size(), 2u);
    // Reading the words as bytes checks the order in memory, R, G, B, A, whatever the machine's
    // byte order. The blue bottom pixel comes first, and each alpha is 255.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(words.data());
    EXPECT_EQ((std::vector<int>(bytes, bytes + 8)), (std::vector<int>{0, 0, 255, 255, 255, 0, 0, 255}));
}

}  // namespace
}  // namespace drellion
