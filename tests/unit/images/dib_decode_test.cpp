// Packed DIB decoding: row order, padding and colour order, the embedded bitmaps, and refusal
// of damaged headers and truncated pixels.
#include "images/dib_decode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "resources/find_resource.h"

namespace drellion {
namespace {

// Appends a little-endian value of `size` bytes.
void Put(std::vector<std::uint8_t>& out, std::int64_t value, int size) {
    // The low byte goes first. Negative values come out in two's complement, so -2 in four bytes
    // is FE FF FF FF, which the top-down height relies on.
    for (int i = 0; i < size; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A packed DIB of `width` × `height` whose pixel (x, y from the top) is {x, y, 200} in RGB.
std::vector<std::uint8_t> MakeDib(int width, int height, int bits, bool topDown = false) {
    std::vector<std::uint8_t> dib;
    // The header is 40 bytes: its size at offset 0, width at 4, height at 8, planes at 12, bits
    // per pixel at 14 and six further values from 16 on. RefusesDamagedHeaders patches fields by
    // these offsets.
    Put(dib, 40, 4);
    Put(dib, width, 4);
    // A negative height marks rows stored from the top down.
    Put(dib, topDown ? -height : height, 4);
    Put(dib, 1, 2);
    Put(dib, bits, 2);
    for (int i = 0; i < 6; ++i) Put(dib, 0, 4);  // compression, sizes, resolution, colours
    // Rows are padded to whole groups of four bytes. Three pixels of 24 bits are 72 bits, which
    // gives (72 + 31) / 32 = 3 groups, or 12 bytes: 9 of pixels and 3 of padding.
    const int stride = (width * bits + 31) / 32 * 4;
    for (int row = 0; row < height; ++row) {
        // Bottom-up storage puts the last row first: with a height of 2, stored row 0 holds y = 1.
        const int y = topDown ? row : height - 1 - row;
        std::vector<std::uint8_t> line;
        for (int x = 0; x < width; ++x) {
            // Pixels are stored as blue, green, red, so the RGB value {x, y, 200} is written
            // backwards.
            line.insert(line.end(), {200, static_cast<std::uint8_t>(y), static_cast<std::uint8_t>(x)});
            if (bits == 32) line.push_back(0);
        }
        line.resize(stride, 0xEE);  // padding that must never show up as a pixel
        dib.insert(dib.end(), line.begin(), line.end());
    }
    return dib;
}

TEST(DibDecode, ReadsRowsColoursAndPadding) {
    struct Case {
        int Width, Height, Bits;
        bool TopDown;
    };
    // The widths give 3, 1, 1 and 0 bytes of padding per row, and only the second case is stored
    // top down.
    const Case cases[] = {{3, 2, 24, false}, {5, 4, 24, true}, {1, 1, 24, false}, {3, 3, 32, false}};
    for (const Case& c : cases) {
        const RgbPicture picture = DecodeDib(MakeDib(c.Width, c.Height, c.Bits, c.TopDown));
        const std::string label = std::to_string(c.Width) + "x" + std::to_string(c.Height) + "/" + std::to_string(c.Bits);
        // The size checks stop the test on failure, so the loops below never ask for a pixel
        // outside the picture.
        ASSERT_EQ(picture.Width, c.Width) << label;
        ASSERT_EQ(picture.Height, c.Height) << label;
        // Decoded pixels take three bytes each with no row padding, also when the source has 32
        // bits.
        ASSERT_EQ(picture.Pixels.size(), static_cast<std::size_t>(c.Width * c.Height * 3)) << label;
        for (int y = 0; y < c.Height; ++y) {
            for (int x = 0; x < c.Width; ++x) {
                const std::uint8_t* p = picture.At(x, y);
                EXPECT_EQ(p[0], x) << label << " at " << x << "," << y;
                EXPECT_EQ(p[1], y) << label << " at " << x << "," << y;
                EXPECT_EQ(p[2], 200) << label << " at " << x << "," << y;
            }
        }
    }
}

TEST(DibDecode, EmbeddedBitmapsHaveTheirSizes) {
    struct Case {
        const char* Name;
        int Width, Height;
    };
    for (const Case& c : {Case{"LOGO_ADJ", 262, 133}, Case{"LOGO_ABOUT", 70, 70}, Case{"LOGO_Prev", 155, 115}}) {
        const RgbPicture picture = DecodeDib(FindResource(c.Name, "BITMAP"));
        EXPECT_EQ(picture.Width, c.Width) << c.Name;
        EXPECT_EQ(picture.Height, c.Height) << c.Name;
    }
}

TEST(DibDecode, RefusesTruncatedBitmapsAtEveryLength) {
    // This bitmap is 40 + 2 * 12 = 64 bytes, so the loop tries lengths 0 to 63. Short cuts fall in
    // the header, longer ones in the pixels, and the last one loses a single padding byte and must
    // still be refused.
    const std::vector<std::uint8_t> good = MakeDib(3, 2, 24);
    for (std::size_t length = 0; length < good.size(); ++length) {
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(DecodeDib(cut), DibError) << length << " of " << good.size() << " bytes";
    }
}

TEST(DibDecode, RefusesDamagedHeaders) {
    struct Case {
        const char* Name;
        std::size_t Offset;
        std::int64_t Value;
        int Size;
    };
    // The huge height makes 12 * 2147483647 bytes of pixels, more than 32 bits can hold. The four
    // colours of the last case would take 16 bytes, so 40 + 16 + 24 = 80 bytes would be needed
    // where there are 64.
    const Case cases[] = {
        {"header size too small", 0, 12, 4},    {"header size past the end", 0, 100000, 4},
        {"zero width", 4, 0, 4},                {"negative width", 4, -3, 4},
        {"zero height", 8, 0, 4},               {"huge height", 8, 0x7FFFFFFF, 4},
        {"two planes", 12, 2, 2},               {"8 bits per pixel", 14, 8, 2},
        {"16 bits per pixel", 14, 16, 2},       {"run-length compressed", 16, 1, 4},
        {"bit fields", 16, 3, 4},               {"colour table longer than 256", 32, 100000, 4},
        {"colour table past the pixels", 32, 4, 4},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh good bitmap, so the one patched field is the only reason
        // for a refusal.
        std::vector<std::uint8_t> dib = MakeDib(3, 2, 24);
        for (int i = 0; i < c.Size; ++i) dib[c.Offset + i] = static_cast<std::uint8_t>(c.Value >> (8 * i));
        EXPECT_THROW(DecodeDib(dib), DibError) << c.Name;
    }
}

}  // namespace
}  // namespace drellion
