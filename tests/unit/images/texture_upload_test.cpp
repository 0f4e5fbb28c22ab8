// Mip chains of odd sizes and the first texture pair.
#include "images/texture_upload.h"

#include <gtest/gtest.h>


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

}  // namespace
}  // namespace drellion
