// Picture names, the three groups, and a loaded group's tiled sizes.
#include "images/texture_group.h"

#include <gtest/gtest.h>

namespace drellion {
namespace {

TEST(TextureGroup, NamesAndRanges) {
    EXPECT_EQ(TextureResourceName("Texx_", 9), "Texx_09");
    EXPECT_EQ(TextureResourceName("Texx_", 10), "Texx_10");
    EXPECT_EQ(TextureResourceName("Texx_", 0), "Texx_00");
    EXPECT_EQ(TextureGroupRange(1).First, 1);
    EXPECT_EQ(TextureGroupRange(1).Last, 11);
    EXPECT_EQ(TextureGroupRange(2).First, 12);
    EXPECT_EQ(TextureGroupRange(2).Last, 23);
    EXPECT_EQ(TextureGroupRange(3).First, 24);
    EXPECT_EQ(TextureGroupRange(3).Last, 33);
}

TEST(TextureGroup, TheOpeningPairComesFirstThenTheRestInListOrder) {
    struct Case {
        int Count, First;
        std::vector<int> Positions;
    };
    const Case cases[] = {
        {11, 3, {3, 4, 1, 2, 5, 6, 7, 8, 9, 10, 11}},
        {11, 10, {10, 11, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {3, 3, {3, 1, 2}},  // the last entry pairs with the first
        {2, 1, {1, 2}},
        {1, 1, {1}},
        {0, 1, {}},
        {4, 9, {1, 2, 3, 4}},  // a position out of range starts at 1
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PositionsFirstPairFirst(c.Count, c.First), c.Positions) << c.Count << ", " << c.First;
    }
    EXPECT_EQ(TextureGroupRange(2).Count(), 12);
}

TEST(TextureGroup, PicturesComeInTheOrderAskedWithTheirPositions) {
    std::vector<std::pair<int, int>> taken;  // position, width
    LoadTexturePictures(3, {7, 8, 1}, [&](int position, RgbPicture&& picture) {
        taken.emplace_back(position, picture.Width);
        return true;
    });
    // Positions 7 and 8 of the elements group are pictures 30 (384 wide, untiled) and 31.
    EXPECT_EQ(taken, (std::vector<std::pair<int, int>>{{7, 384}, {8, 768}, {1, 768}}));
}

TEST(TextureGroup, TheElementsGroupTilesAllButTheSunGlare) {
    std::vector<RgbPicture> pictures;
    LoadTextureGroup(3, [&](RgbPicture&& picture) {
        pictures.push_back(std::move(picture));
        return true;
    });
    ASSERT_EQ(pictures.size(), 10u);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int number = 24 + static_cast<int>(i);
        const int width = number == 30 ? 384 : number == 33 ? 1024 : 768;
        const int height = number == 30 ? 512 : 1024;
        EXPECT_EQ(pictures[i].Width, width) << number;
        EXPECT_EQ(pictures[i].Height, height) << number;
    }
    int taken = 0;
    LoadTextureGroup(1, [&](RgbPicture&&) { return ++taken < 2; });
    EXPECT_EQ(taken, 2) << "stopping early";
}

TEST(TextureGroup, AStopIsHeededBeforeEachDecodingAndEachTiling) {
    // Stopped from the fourth question on: picture 1 decoded, tiled and taken, picture 2
    // decoded and then dropped untiled.
    int asked = 0;
    int taken = 0;
    LoadTextureGroup(
        1, [&](RgbPicture&&) { return ++taken > 0; }, [&] { return ++asked > 3; });
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(asked, 4);
}

}  // namespace
}  // namespace drellion
