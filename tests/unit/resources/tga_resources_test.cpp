// The embedded TGA files: header, footer and pixels of the corner pictures and the font strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "resources/find_resource.h"
#include "support/little_endian.h"

namespace drellion {
namespace {

using test::ReadLe;

constexpr std::size_t HeaderSize = 18;
constexpr std::size_t FooterSize = 26;

// A TGA file's size and its pixels as stored: rows bottom first, bytes B, G, R, A.
struct StoredTga {
    int Width = 0;
    int Height = 0;
    std::span<const std::uint8_t> Pixels;

    // The four bytes of pixel (x, row), row 0 being the bottom row.
    std::array<std::uint8_t, 4> At(int x, int row) const {
        const auto p = Pixels.subspan((static_cast<std::size_t>(row) * Width + x) * 4, 4);
        return {p[0], p[1], p[2], p[3]};
    }
};

// Checks the fixed format of every embedded TGA and returns its pixels.
StoredTga ReadEmbeddedTga(const char* name) {
    const auto bytes = FindResource(name, "TGA");
    StoredTga tga;
    EXPECT_GE(bytes.size(), HeaderSize + FooterSize) << name;
    if (bytes.size() < HeaderSize + FooterSize) return tga;
    EXPECT_EQ(bytes[0], 0) << name << ": no image ID";
    EXPECT_EQ(bytes[1], 0) << name << ": no colour map";
    EXPECT_EQ(bytes[2], 2) << name << ": uncompressed true colour";
    EXPECT_EQ(ReadLe(bytes, 3, 4) | bytes[7], 0u) << name << ": colour-map fields";
    EXPECT_EQ(bytes[16], 32) << name;
    EXPECT_EQ(bytes[17], 0x08) << name << ": descriptor";
    tga.Width = static_cast<int>(ReadLe(bytes, 12, 2));
    tga.Height = static_cast<int>(ReadLe(bytes, 14, 2));
    const std::size_t pixelBytes = static_cast<std::size_t>(tga.Width) * tga.Height * 4;
    EXPECT_EQ(bytes.size(), HeaderSize + pixelBytes + FooterSize) << name;
    if (bytes.size() != HeaderSize + pixelBytes + FooterSize) return tga;
    const auto footer = bytes.subspan(HeaderSize + pixelBytes);
    EXPECT_EQ(ReadLe(footer, 0, 4), 0u) << name << ": extension offset";
    EXPECT_EQ(ReadLe(footer, 4, 4), 0u) << name << ": developer offset";
    EXPECT_EQ(std::memcmp(footer.data() + 8, "TRUEVISION-XFILE.\0", 18), 0) << name << ": signature";
    tga.Pixels = bytes.subspan(HeaderSize, pixelBytes);
    return tga;
}

// True when every alpha byte is 0 or 255.
bool AlphaIsBinary(const StoredTga& tga) {
    for (std::size_t i = 3; i < tga.Pixels.size(); i += 4) {
        if (tga.Pixels[i] != 0 && tga.Pixels[i] != 255) return false;
    }
    return true;
}

TEST(TgaResources, CornerPicturesOfTheLoadingScreen) {
    for (const char* name : {"TGA_RU", "TGA_LD", "TGA_LU"}) {
        const StoredTga tga = ReadEmbeddedTga(name);
        ASSERT_EQ(tga.Width, 1) << name;
        ASSERT_EQ(tga.Height, 1) << name;
        EXPECT_EQ(tga.At(0, 0), (std::array<std::uint8_t, 4>{255, 255, 255, 0})) << name << ": transparent white";
    }
    const StoredTga logo = ReadEmbeddedTga("TGA_RD");
    ASSERT_EQ(logo.Width, 256);
    ASSERT_EQ(logo.Height, 128);
    // The bottom-left pixel is the see-through key colour (255, 255, 190), stored B, G, R.
    const auto key = logo.At(0, 0);
    EXPECT_EQ((std::array<int, 3>{key[2], key[1], key[0]}), (std::array<int, 3>{255, 255, 190}));
    // The logo itself shows: a good share of pixels is not the key colour.
    int logoPixels = 0;
    for (int row = 0; row < 128; ++row) {
        for (int x = 0; x < 256; ++x) {
            const auto p = logo.At(x, row);
            logoPixels += !(p[0] == 190 && p[1] == 255 && p[2] == 255);
        }
    }
    EXPECT_GT(logoPixels, 256 * 128 / 10);
    EXPECT_LT(logoPixels, 256 * 128 * 9 / 10);
}

TEST(TgaResources, FontStripHasGlyphsExactlyForItsCharacters) {
    const StoredTga font = ReadEmbeddedTga("FONTLINES");
    ASSERT_EQ(font.Width, 1984);
    ASSERT_EQ(font.Height, 30);
    EXPECT_TRUE(AlphaIsBinary(font));
    const std::string withGlyph = "!\"'(),-.0123456789:>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int cell = 0; cell < 66; ++cell) {
        const char code = static_cast<char>(32 + cell);
        // Pixels whose centre lies inside cell i: the cell spans i * 1984 / 66 .. (i + 1) * 1984 / 66.
        const int first = (cell * 1984 + 65) / 66;
        const int last = ((cell + 1) * 1984 - 1) / 66;
        int opaque = 0, opaqueAtEdge = 0;
        for (int row = 0; row < 30; ++row) {
            for (int x = first; x <= last; ++x) {
                if (font.At(x, row)[3] == 0) continue;
                ++opaque;
                opaqueAtEdge += x == first || x == last;
            }
        }
        const bool expected = withGlyph.find(code) != std::string::npos;
        if (expected) {
            EXPECT_GT(opaque, 20) << "glyph '" << code << "' is missing";
        } else {
            EXPECT_EQ(opaque, 0) << "cell of '" << code << "' must be transparent";
        }
        EXPECT_EQ(opaqueAtEdge, 0) << "glyph '" << code << "' touches its cell's edge";
    }
}

TEST(TgaResources, FontGlyphsHaveABrightFaceAndADarkEdge) {
    // Legible over bright and dark pictures alike: both colours occur in every glyph.
    const StoredTga font = ReadEmbeddedTga("FONTLINES");
    ASSERT_EQ(font.Width, 1984);
    for (char code : std::string("08AMPW:")) {
        const int cell = code - 32;
        int bright = 0, dark = 0;
        for (int row = 0; row < 30; ++row) {
            for (int x = (cell * 1984 + 65) / 66; x <= ((cell + 1) * 1984 - 1) / 66; ++x) {
                const auto p = font.At(x, row);
                if (p[3] == 0) continue;
                const int luma = (p[2] * 3 + p[1] * 6 + p[0]) / 10;
                bright += luma > 200;
                dark += luma < 60;
            }
        }
        EXPECT_GT(bright, 15) << code;
        EXPECT_GT(dark, 15) << code;
    }
}

}  // namespace
}  // namespace drellion
