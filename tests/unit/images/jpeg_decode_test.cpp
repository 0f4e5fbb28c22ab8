// JPEG decoding of the embedded pictures, and damaged input refused with a clear error.
#include "images/jpeg_decode.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/find_resource.h"

namespace drellion {
namespace {

// Each damaged input must end in a JpegError whose text mentions JPEG. The intact picture is
// decoded first, so a later refusal can be put down to the damage and not to the resource or the
// decoder.
TEST(JpegDecode, DamagedPicturesAreClearErrors) {
    const auto good = FindResource("ABOUT_LOGO", "JPEG");
    const RgbPicture picture = DecodeJpeg(good);
    EXPECT_EQ(picture.Width, 73);
    EXPECT_EQ(picture.Pixels.size(), 73u * 73 * 3);

    std::vector<std::uint8_t> garbage(500, 0x5A);
    std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2));
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 20);
    for (const auto& bytes : {std::vector<std::uint8_t>{}, garbage, truncated, headerOnly}) {
        try {
            DecodeJpeg(bytes);
            // Returning normally counts as a failure here. An exception of another type passes the
            // catch below and fails the test as well.
            ADD_FAILURE() << bytes.size() << " bytes decoded";
        } catch (const JpegError& error) {
            EXPECT_NE(std::string(error.what()).find("JPEG"), std::string::npos) << error.what();
        }
    }
}

TEST(JpegDecode, AHeaderClaimingAHugePictureIsRefusedBeforeDecoding) {
    const auto good = FindResource("ABOUT_LOGO", "JPEG");
    // The frame header (SOF0..SOF2) holds the height and then the width, big-endian.
    std::vector<std::uint8_t> bytes(good.begin(), good.end());
    std::size_t frame = 0;
    // The scan starts after the two-byte start marker and takes the first match. Its bound keeps
    // frame + 8, the last byte patched below, inside the buffer.
    for (std::size_t i = 2; i + 9 < bytes.size(); ++i) {
        if (bytes[i] == 0xFF && bytes[i + 1] >= 0xC0 && bytes[i + 1] <= 0xC2) {
            frame = i;
            break;
        }
    }
    // Zero can mean "not found" because the scan never looks at index 0.
    ASSERT_NE(frame, 0u) << "no frame header";
    struct Case {
        int Width, Height;
        bool Refused;
    };
    // The two 8193 cases show that one oversized side is enough for a refusal. The last case
    // writes the true size back, which proves that the patching itself does not break the picture.
    for (const Case& c : {Case{65281, 65496, true}, Case{8193, 16, true}, Case{16, 8193, true}, Case{73, 73, false}}) {
        // From the marker, two bytes of marker, two of length and one of precision put the height
        // at offset 5 and the width at 7. For example 8193 is 0x2001, stored as 0x20 and 0x01. All
        // four bytes are rewritten each time because the cases share one buffer.
        bytes[frame + 5] = static_cast<std::uint8_t>(c.Height >> 8);
        bytes[frame + 6] = static_cast<std::uint8_t>(c.Height & 0xFF);
        bytes[frame + 7] = static_cast<std::uint8_t>(c.Width >> 8);
        bytes[frame + 8] = static_cast<std::uint8_t>(c.Width & 0xFF);
        try {
            const RgbPicture picture = DecodeJpeg(bytes);
            EXPECT_FALSE(c.Refused) << c.Width << " x " << c.Height;
            EXPECT_EQ(picture.Width, c.Width);
        } catch (const JpegError& error) {
            EXPECT_TRUE(c.Refused) << error.what();
            if (c.Refused) {
                EXPECT_EQ(error.Id(), MessageId::JpegTooLarge) << error.what();
            }
        }
    }
}

}  // namespace
}  // namespace drellion
