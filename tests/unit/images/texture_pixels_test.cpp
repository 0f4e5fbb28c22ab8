// A picture's levels as the worker prepares them: RGBA bottom row first, then the mip chain.
#include "images/texture_pixels.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

TEST(TexturePixels, LevelZeroIsTheBitmapBottomRowFirstAndTheChainHalvesDownToOnePixel) {
    RgbPicture picture;
    picture.Width = 1;
    picture.Height = 2;
    picture.Pixels = {255, 0, 0, /* bottom: */ 0, 0, 255};
    const TexturePixels pixels = PrepareTexturePixels(picture, 7);
    EXPECT_EQ(pixels.Position, 7);
    ASSERT_EQ(pixels.Levels.size(), 2u);
    EXPECT_EQ(pixels.Levels[0], (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 0, 0, 255}));
    EXPECT_EQ(pixels.Levels[1], (std::vector<std::uint8_t>{128, 0, 128, 255})) << "the rounded mean of the two";
    EXPECT_EQ(pixels.LevelWidth(1), 1);
    EXPECT_EQ(pixels.LevelHeight(1), 1);
    EXPECT_EQ(pixels.Bytes(), 12u);
}

}  // namespace
}  // namespace drellion
