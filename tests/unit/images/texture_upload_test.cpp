// Mip chains of odd sizes and the first texture pair.
#include "images/texture_upload.h"

#include <gtest/gtest.h>

#include <set>

namespace drellion {
namespace {

// Every level of the chain, copied out, after checking the visitor's indices and sizes agree.
std::vector<std::vector<std::uint8_t>> Chain(int width, int height, const std::uint8_t* pixels) {
    std::vector<std::vector<std::uint8_t>> levels;
    ForEachMipLevel(width, height, pixels, [&](int level, int w, int h, const std::uint8_t* data) {
        EXPECT_EQ(level, static_cast<int>(levels.size()));
        levels.emplace_back(data, data + static_cast<std::size_t>(w) * h * 4);
    });
    return levels;
}

TEST(MipChain, HalvesEverySideDownToOnePixelAndAverages) {
    struct Case {
        int W, H;
        std::vector<std::pair<int, int>> Sizes;
    };
    const Case cases[] = {
        {4, 2, {{4, 2}, {2, 1}, {1, 1}}},
        {3, 1, {{3, 1}, {1, 1}}},
        {768, 1024, {{768, 1024}, {384, 512}, {192, 256}, {96, 128}, {48, 64}, {24, 32}, {12, 16}, {6, 8}, {3, 4},
                     {1, 2}, {1, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(c.W) * c.H * 4, 200);
        const auto chain = Chain(c.W, c.H, pixels.data());
        EXPECT_EQ(MipLevelCount(c.W, c.H), static_cast<int>(c.Sizes.size()));
        ASSERT_EQ(chain.size(), c.Sizes.size()) << c.W << "x" << c.H;
        for (std::size_t i = 0; i < chain.size(); ++i) {
            EXPECT_EQ(chain[i].size(), static_cast<std::size_t>(c.Sizes[i].first) * c.Sizes[i].second * 4);
            EXPECT_EQ(chain[i].back(), 200) << "a flat picture stays flat";
        }
    }
    // Black and white columns average to grey; alpha too.
    const std::vector<std::uint8_t> stripes = {0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255};
    const auto chain = Chain(2, 2, stripes.data());
    EXPECT_EQ(chain[1], (std::vector<std::uint8_t>{128, 128, 128, 128}));
}

TEST(FirstPair, NeverStartsWithTheLastEntryAndTakesTheNextForSlotB) {
    RandomSource random([n = std::uint64_t{0}]() mutable { return ++n; });
    for (int count : {1, 2, 3, 11}) {
        TextureList list;
        list.Texture_Count = count;
        list.Texture_Ids.push_back(0);
        for (int i = 1; i <= count; ++i) list.Texture_Ids.push_back(static_cast<TextureName>(10 * i));
        std::set<int> seen;
        for (int run = 0; run < 200; ++run) {
            TunnelState tunnel;
            random.Reseed();
            ChooseFirstPair(tunnel, list, random);
            seen.insert(tunnel.Texture_Pos);
            EXPECT_EQ(tunnel.Texture_A, list.Id(tunnel.Texture_Pos));
            const int next = tunnel.Texture_Pos < count ? tunnel.Texture_Pos + 1 : 1;
            EXPECT_EQ(tunnel.Texture_B, list.Id(next));
        }
        if (count == 1) {
            EXPECT_EQ(seen, (std::set<int>{1}));
        } else {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(count - 1)) << count << " textures";
            EXPECT_EQ(seen.count(count), 0u);
        }
    }
}

}  // namespace
}  // namespace drellion
