// Fitting the preview picture to the preview area.
#include "images/preview_frame.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "images/dib_decode.h"
#include "resources/find_resource.h"

namespace drellion {
namespace {

// A picture whose pixel (x, y) is {x * 10, y * 10, 7}.
RgbPicture Gradient(int width, int height) {
    RgbPicture picture{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = picture.At(x, y);
            // Steps of 10 make a blended pixel stand out from a copied one. The value fits a byte
            // up to column 25.
            p[0] = static_cast<std::uint8_t>(x * 10);
            p[1] = static_cast<std::uint8_t>(y * 10);
            p[2] = 7;
        }
    }
    return picture;
}

TEST(PreviewFrame, StretchesToExactlyTheArea) {
    struct Case {
        int Width, Height;
        int SourceX[4];  // the source column of target columns 0, 1, last - 1, last
    };
    const RgbPicture picture = Gradient(4, 2);
    const Case cases[] = {
        {4, 2, {0, 1, 2, 3}},  // same size: a copy
        {8, 4, {0, 0, 3, 3}},  // doubled: each pixel a 2 x 2 block
        {2, 1, {1, 3, 1, 3}},  // halved: the pixel under each target centre
    };
    // The source column is the one under the target pixel's centre, (x + 0.5) * 4 / width rounded
    // down. At width 2 that gives 1 and 3; at width 8 columns 0 and 1 give 0.25 and 0.75, both
    // column 0. With only two target columns, last - 1 and last are 0 and 1 again, hence the
    // repeated pair.
    for (const Case& c : cases) {
        const RgbPicture frame = PreviewFrame(picture, c.Width, c.Height);
        ASSERT_EQ(frame.Width, c.Width);
        ASSERT_EQ(frame.Height, c.Height);
        EXPECT_EQ(frame.At(0, 0)[0], c.SourceX[0] * 10) << c.Width;
        EXPECT_EQ(frame.At(1, 0)[0], c.SourceX[1] * 10) << c.Width;
        EXPECT_EQ(frame.At(c.Width - 2, 0)[0], c.SourceX[2] * 10) << c.Width;
        EXPECT_EQ(frame.At(c.Width - 1, c.Height - 1)[0], c.SourceX[3] * 10) << c.Width;
        // Green holds the row times 10, so 10 means source row 1, the lower of the two. The
        // one-row frame takes it as well, since 0.5 * 2 / 1 = 1.
        EXPECT_EQ(frame.At(c.Width - 1, c.Height - 1)[1], 10) << c.Width << ": last row from the last row";
    }
}

TEST(PreviewFrame, ThePreviewPictureFillsASmallerArea) {
    const RgbPicture picture = DecodeDib(FindResource("LOGO_Prev", "BITMAP"));
    const RgbPicture frame = PreviewFrame(picture, 152, 112);
    ASSERT_EQ(frame.Width, 152);
    ASSERT_EQ(frame.Height, 112);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frame.At(0, 0)[i], picture.At(0, 0)[i]);
        // By the same centre rule, a source 155 pixels wide gives 151.5 * 155 / 152 = 154.49, so
        // column 154. The comparison works only while these corner pixels are not pure blue, which
        // would come out white.
        EXPECT_EQ(frame.At(151, 111)[i], picture.At(154, 114)[i]);
    }
}

// The match is exact: (1, 0, 255) differs by one step in red and is kept. The frame has the
// picture's own size, so stretching plays no part in the result.
TEST(PreviewFrame, PureBlueIsPaintedWhite) {
    RgbPicture picture = Gradient(2, 1);
    const std::uint8_t blue[3] = {0, 0, 255}, nearBlue[3] = {1, 0, 255};
    std::copy(blue, blue + 3, picture.At(0, 0));
    std::copy(nearBlue, nearBlue + 3, picture.At(1, 0));
    const RgbPicture frame = PreviewFrame(picture, 2, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(frame.Pixels.begin(), frame.Pixels.end()),
              (std::vector<std::uint8_t>{255, 255, 255, 1, 0, 255}));
}

// One side of zero or less is enough to give an empty frame, even if the other is positive. The
// negative case matters because -5 converted to size_t would become a huge buffer size.
TEST(PreviewFrame, AnEmptyAreaGivesAnEmptyFrame) {
    for (const auto& [width, height] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{-5, 5}}) {
        const RgbPicture frame = PreviewFrame(Gradient(3, 3), width, height);
        EXPECT_EQ(frame.Width, 0);
        EXPECT_TRUE(frame.Pixels.empty());
    }
}

}  // namespace
}  // namespace drellion
