// TGA reading: row orders, run-length packets, header handling and damaged files.
#include "images/tga_image.h"

#include <gtest/gtest.h>

#include "resources/find_resource.h"

namespace drellion {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A TGA file: header fields as given, `idLength` ID bytes, then `body` as the pixel data.
Bytes MakeTga(std::uint8_t type, int width, int height, std::uint8_t depth, std::uint8_t descriptor, const Bytes& body,
              std::uint8_t idLength = 0) {
    Bytes file = {idLength, 0, type, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                  static_cast<std::uint8_t>(width), static_cast<std::uint8_t>(width >> 8),
                  static_cast<std::uint8_t>(height), static_cast<std::uint8_t>(height >> 8), depth, descriptor};
    for (int i = 0; i < idLength; ++i) file.push_back(0xEE);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

// Reads a file held in memory.
TTGAImage Read(const Bytes& file) {
    ByteStream stream(file);
    TTGAImage image;
    image.ReadFromStream(stream);
    return image;
}

TEST(TgaImage, RowOrderFlagsBringPixelsIntoBottomLeftOrder) {
    struct Case {
        const char* What;
        int Width, Height;
        std::uint8_t Descriptor;
        Bytes Body, Expected;  // 8-bit pixels keep the cases short
    };
    const Case cases[] = {
        {"0x08 keeps file order", 2, 2, 0x08, {1, 2, 3, 4}, {1, 2, 3, 4}},
        {"0x28 on 3 rows swaps rows 0 and 2", 1, 3, 0x28, {1, 2, 3}, {3, 2, 1}},
        {"0x18 mirrors each row", 4, 1, 0x18, {0, 1, 2, 3}, {3, 2, 1, 0}},
        {"0x18 with odd width keeps the middle", 3, 1, 0x18, {0, 1, 2}, {2, 1, 0}},
        {"0x38 does both", 2, 2, 0x38, {1, 2, 3, 4}, {4, 3, 2, 1}},
    };
    for (const Case& c : cases) {
        const TTGAImage image = Read(MakeTga(3, c.Width, c.Height, 8, c.Descriptor, c.Body));
        EXPECT_EQ(image.PixelData(), c.Expected) << c.What;
    }
}

TEST(TgaImage, RunLengthPacketsUnpackAndLowerTheType) {
    const Bytes pixel = {10, 20, 30, 40};
    Bytes body = {0x83};  // run of 4
    body.insert(body.end(), pixel.begin(), pixel.end());
    body.push_back(0x02);  // 3 raw pixels
    for (std::uint8_t i = 0; i < 12; ++i) body.push_back(i);
    const TTGAImage image = Read(MakeTga(10, 7, 1, 32, 0x08, body));
    EXPECT_EQ(image.Header().ImageType, 2);
    Bytes expected;
    for (int i = 0; i < 4; ++i) expected.insert(expected.end(), pixel.begin(), pixel.end());
    for (std::uint8_t i = 0; i < 12; ++i) expected.push_back(i);
    EXPECT_EQ(image.PixelData(), expected);

    // A packet running past the end of the picture stops there.
    const TTGAImage clipped = Read(MakeTga(11, 2, 1, 8, 0, {0x85, 9}));
    EXPECT_EQ(clipped.PixelData(), (Bytes{9, 9}));
    EXPECT_EQ(clipped.Header().ImageType, 3);
}

TEST(TgaImage, ImageIdIsSkippedAndAColourMapKeptApart) {
    EXPECT_EQ(Read(MakeTga(2, 1, 1, 32, 8, {1, 2, 3, 4}, 5)).PixelData(), (Bytes{1, 2, 3, 4}));
    Bytes file = MakeTga(1, 2, 1, 8, 0, {});
    file[1] = 1;   // colour map follows
    file[5] = 2;   // two entries
    file[7] = 24;  // of 3 bytes
    file.insert(file.end(), {0, 0, 255, 0, 255, 0, 1, 0});
    const TTGAImage image = Read(file);
    EXPECT_EQ(image.ColorMap(), (Bytes{0, 0, 255, 0, 255, 0}));
    EXPECT_EQ(image.PixelData(), (Bytes{1, 0}));
}

TEST(TgaImage, ToBitmapShowsThePictureUpright) {
    // Stored bottom row red, top row blue (B, G, R, A bytes).
    const TTGAImage image = Read(MakeTga(2, 1, 2, 32, 8, {0, 0, 255, 255, 255, 0, 0, 255}));
    const RgbPicture bitmap = image.ToBitmap();
    ASSERT_EQ(bitmap.Height, 2);
    EXPECT_EQ((Bytes{bitmap.At(0, 0), bitmap.At(0, 0) + 3}), (Bytes{0, 0, 255}));  // top: blue
    EXPECT_EQ((Bytes{bitmap.At(0, 1), bitmap.At(0, 1) + 3}), (Bytes{255, 0, 0}));  // bottom: red
}

TEST(TgaImage, DamagedFilesAreClearErrorsAndLeaveTheImageAlone) {
    const Bytes good = MakeTga(2, 1, 1, 32, 8, {1, 2, 3, 4});
    const Bytes cases[] = {
        {},                                         // empty
        Bytes(good.begin(), good.begin() + 17),     // short header
        Bytes(good.begin(), good.end() - 1),        // short pixels
        [&] { Bytes b = good; b[0] = 200; return b; }(),  // ID runs past the end
        MakeTga(10, 4, 1, 32, 8, {0x83, 1, 2}),     // run pixel cut short
        MakeTga(2, 2, 2, 0, 8, {}),                 // no bytes per pixel
        MakeTga(2, 65535, 65535, 32, 8, {}),        // impossible size
    };
    for (const Bytes& file : cases) {
        ByteStream stream(file);
        TTGAImage image;
        ByteStream first(good);
        image.ReadFromStream(first);
        EXPECT_THROW(image.ReadFromStream(stream), TgaError) << file.size() << " bytes";
        EXPECT_EQ(image.PixelData(), (Bytes{1, 2, 3, 4}));
    }
    const TTGAImage grey = Read(MakeTga(3, 1, 1, 8, 8, {7}));
    EXPECT_THROW(grey.ToBitmap(), TgaError);
}

TEST(TgaImage, ReadsTheEmbeddedPicturesOneAfterAnother) {
    TTGAImage image;
    ByteStream font(FindResource("FONTLINES", "TGA"));
    image.ReadFromStream(font);
    EXPECT_EQ(image.PixelData().size(), 1984u * 30 * 4);
    EXPECT_EQ(font.Remaining(), 26u) << "the footer stays unread";
    ByteStream corner(FindResource("TGA_RU", "TGA"));
    image.ReadFromStream(corner);
    EXPECT_EQ(image.PixelData().size(), 4u);
    EXPECT_EQ(image.ToBitmap().Width, 1);
}

}  // namespace
}  // namespace drellion
