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
