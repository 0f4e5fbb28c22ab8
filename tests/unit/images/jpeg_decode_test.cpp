// JPEG decoding of the embedded pictures, and damaged input refused with a clear error.
#include "images/jpeg_decode.h"

#include <gtest/gtest.h>

#include <string>

#include "resources/find_resource.h"

namespace drellion {
namespace {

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
            ADD_FAILURE() << bytes.size() << " bytes decoded";
        } catch (const JpegError& error) {
            EXPECT_NE(std::string(error.what()).find("JPEG"), std::string::npos) << error.what();
        }
    }
}

}  // namespace
}  // namespace drellion
