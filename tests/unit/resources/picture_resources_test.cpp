// The embedded JPEG pictures, bitmaps and icon: sizes, encoding, and the white-corner rule
// that decides which tunnel pictures get mirror-tiled.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "images/jpeg_decode.h"
#include "resources/find_resource.h"
#include "support/little_endian.h"

namespace drellion {
namespace {

using test::ReadLe;

// "Texx_" and the picture number in two digits.
std::string TunnelPictureName(int number) {
    char name[16];
    std::snprintf(name, sizeof name, "Texx_%02d", number);
    return name;
}

// True when the JPEG is baseline: it has a SOF0 frame and no progressive or extended one.
bool IsBaselineJpeg(std::span<const std::uint8_t> bytes) {
    bool baseline = false;
    // Segments start at byte 2, behind the start-of-image marker. The bound keeps the marker and
    // its two length bytes readable; input too short for one segment skips the loop and gives
    // false.
    for (std::size_t i = 2; i + 3 < bytes.size();) {
        if (bytes[i] != 0xFF) return false;
        const std::uint8_t marker = bytes[i + 1];
        if (marker == 0xDA) break;  // start of scan: the frame header came before
        if (marker == 0xC0) baseline = true;
        // C0 to CF are frame headers except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // conditioning), so those three are stepped over like other segments.
        if (marker >= 0xC1 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) return false;
        // The length is big-endian and counts its own two bytes but not the marker, hence the
        // extra 2: length bytes 00 10 mean 16, so a segment at 2 is followed by one at 20.
        i += 2 + (static_cast<std::size_t>(bytes[i + 2]) << 8 | bytes[i + 3]);
    }
    return baseline;
}

TEST(PictureResources, JpegsHaveTheirSizesAndAreBaseline) {
    struct Case {
        std::string Name;
        int Width, Height;
    };
    std::vector<Case> cases = {{"Saver_Loader", 512, 512}, {"ABOUT_LOGO", 73, 73}};
    for (int n = 1; n <= 33; ++n) cases.push_back({TunnelPictureName(n), n == 33 ? 512 : 384, 512});
    for (const Case& c : cases) {
        const auto bytes = FindResource(c.Name, "JPEG");
        EXPECT_TRUE(IsBaselineJpeg(bytes)) << c.Name;
        const RgbPicture picture = DecodeJpeg(bytes);
        EXPECT_EQ(picture.Width, c.Width) << c.Name;
        EXPECT_EQ(picture.Height, c.Height) << c.Name;
    }
}

TEST(PictureResources, OnlyPicture30HasAWhiteCornerPixel) {
    for (int n = 1; n <= 33; ++n) {
        const RgbPicture picture = DecodeJpeg(FindResource(TunnelPictureName(n), "JPEG"));
        // Column W - 2 of row 1, counted from the top.
        const std::uint8_t* p = picture.Pixels.data() + (static_cast<std::size_t>(picture.Width) + picture.Width - 2) * 3;
        // In a picture 384 wide, p lies (384 + 382) * 3 = 2298 bytes in. The match is exact: 254,
        // 255, 255 does not count as white.
        const bool white = p[0] == 255 && p[1] == 255 && p[2] == 255;
        EXPECT_EQ(white, n == 30) << TunnelPictureName(n) << " corner " << int(p[0]) << "," << int(p[1]) << ","
                                  << int(p[2]);
    }
}

TEST(PictureResources, TunnelPicturesAreDetailedNotFlat) {
    // A picture wrapped round a moving tube needs contrast and no large flat areas: every
    // 32 x 32 block has some variation, and the whole picture spans a wide range of values.
    for (int n = 1; n <= 33; ++n) {
        const RgbPicture picture = DecodeJpeg(FindResource(TunnelPictureName(n), "JPEG"));
        int darkest = 255, brightest = 0, flatBlocks = 0, blocks = 0;
        for (int by = 0; by + 32 <= picture.Height; by += 32) {
            for (int bx = 0; bx + 32 <= picture.Width; bx += 32) {
                int low = 255, high = 0;
                for (int y = by; y < by + 32; ++y) {
                    for (int x = bx; x < bx + 32; ++x) {
                        const std::uint8_t* p = picture.Pixels.data() + (static_cast<std::size_t>(y) * picture.Width + x) * 3;
                        // The weights add up to 10, so luma stays within 0 to 255; pure green, for
                        // one, gives 255 * 6 / 10 = 153.
                        const int luma = (p[0] * 3 + p[1] * 6 + p[2]) / 10;
                        low = std::min(low, luma);
                        high = std::max(high, luma);
                    }
                }
                darkest = std::min(darkest, low);
                brightest = std::max(brightest, high);
                flatBlocks += high - low < 6;
                ++blocks;
            }
        }
        EXPECT_GE(brightest - darkest, 120) << TunnelPictureName(n);
        // Multiplying instead of dividing avoids rounding: a 384 x 512 picture has 12 * 16 = 192
        // blocks, so 19 flat ones pass (190 <= 192) and 20 fail.
        EXPECT_LE(flatBlocks * 10, blocks) << TunnelPictureName(n) << ": " << flatBlocks << " flat blocks";
    }
}

TEST(PictureResources, BitmapsAre24BitDibsOfTheirSizes) {
    struct Case {
        const char* Name;
        std::uint32_t Width, Height;
    };
    for (const Case& c : {Case{"LOGO_Prev", 155, 115}, Case{"LOGO_ADJ", 262, 133}, Case{"LOGO_ABOUT", 70, 70}}) {
        const auto dib = FindResource(c.Name, "BITMAP");
        ASSERT_GE(dib.size(), 40u) << c.Name;
        EXPECT_EQ(ReadLe(dib, 0, 4), 40u) << c.Name;
        EXPECT_EQ(ReadLe(dib, 4, 4), c.Width) << c.Name;
        EXPECT_EQ(ReadLe(dib, 8, 4), c.Height) << c.Name;  // positive: rows bottom up
        EXPECT_EQ(ReadLe(dib, 14, 2), 24u) << c.Name;
        EXPECT_EQ(ReadLe(dib, 16, 4), 0u) << c.Name;  // uncompressed
        // DIB rows are padded to a multiple of 4 bytes: 155 pixels take 465 bytes, stored as 468.
        // The exact size check then leaves no room for a palette or trailing bytes.
        const std::size_t stride = (c.Width * 3 + 3) & ~3u;
        EXPECT_EQ(dib.size(), 40 + stride * c.Height) << c.Name;
    }
}

TEST(PictureResources, TheIconHoldsFourSizesWithAlpha) {
    const auto ico = FindResource("MAINICON", "ICON");
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(ReadLe(ico, 0, 2), 0u);
    EXPECT_EQ(ReadLe(ico, 2, 2), 1u);
    ASSERT_EQ(ReadLe(ico, 4, 2), 4u);
    std::vector<std::uint32_t> sizes;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t entry = 6 + 16 * i;
        // The directory stores the width in one byte, where 256 does not fit and is written as 0.
        const std::uint32_t size = ico[entry] == 0 ? 256 : ico[entry];
        sizes.push_back(size);
        EXPECT_EQ(ReadLe(ico, entry + 6, 2), 32u) << size << " px";
        const std::uint32_t length = ReadLe(ico, entry + 8, 4);
        const std::uint32_t offset = ReadLe(ico, entry + 12, 4);
        // Has to hold before subspan, which does not check its range. Widening first keeps the sum
        // of two large 32-bit values from wrapping where size_t has 64 bits.
        ASSERT_LE(static_cast<std::size_t>(offset) + length, ico.size()) << size << " px";
        const auto image = ico.subspan(offset, length);
        if (size == 256) {
            // The PNG signature begins with the bytes 89 50 4E 47, which read as a little-endian
            // number give this constant.
            EXPECT_EQ(ReadLe(image, 0, 4), 0x474E5089u) << "the 256 px image is a PNG";
        } else {
            EXPECT_EQ(ReadLe(image, 4, 4), size);
            // An icon's DIB header counts the colour rows and the mask rows together, so the 48 px
            // image declares a height of 96.
            EXPECT_EQ(ReadLe(image, 8, 4), 2 * size) << "colour rows and mask rows";
            EXPECT_EQ(ReadLe(image, 14, 2), 32u);
        }
    }
    // Sorting lets the directory list the sizes in any order; a repeated size still fails, since
    // another would then be missing.
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{16, 32, 48, 256}));
}

}  // namespace
}  // namespace drellion
