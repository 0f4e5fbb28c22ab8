// Fuzz target: any bytes given to the JPEG decoder give a picture of the size it reports or a
// JpegError, never a crash, a read outside the bytes or an allocation past the size limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "images/jpeg_decode.h"

// Decodes the bytes and checks the picture's shape against its pixels.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const drellion::RgbPicture picture = drellion::DecodeJpeg({data, size});
        if (picture.Width <= 0 || picture.Height <= 0 || picture.Width > drellion::MaxPictureSide ||
            picture.Height > drellion::MaxPictureSide ||
            picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * picture.Height * 3) {
            std::abort();
        }
    } catch (const drellion::JpegError&) {
    }
    return 0;
}
