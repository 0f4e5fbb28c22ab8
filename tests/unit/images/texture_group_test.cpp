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
    int calls = 0;
    const auto pictures = LoadTextureGroup(3, [&] { return ++calls > 0; });
    ASSERT_EQ(pictures.size(), 10u);
    EXPECT_EQ(calls, 10);
    for (std::size_t i = 0; i < pictures.size(); ++i) {
        const int number = 24 + static_cast<int>(i);
        const int width = number == 30 ? 384 : number == 33 ? 1024 : 768;
        const int height = number == 30 ? 512 : 1024;
        EXPECT_EQ(pictures[i].Width, width) << number;
        EXPECT_EQ(pictures[i].Height, height) << number;
    }
    EXPECT_EQ(LoadTextureGroup(1, [] { return false; }).size(), 1u) << "stopping early";
}

}  // namespace
}  // namespace drellion
