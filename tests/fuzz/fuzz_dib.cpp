// Fuzz target: any bytes given to the DIB decoder give a picture of the size it reports or a
// DibError, never a crash or a read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "images/dib_decode.h"

// Decodes the bytes and checks the picture's shape against its pixels.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const drellion::RgbPicture picture = drellion::DecodeDib({data, size});
        if (picture.Width <= 0 || picture.Height <= 0 ||
            picture.Pixels.size() != static_cast<std::size_t>(picture.Width) * picture.Height * 3) {
            std::abort();
        }
    } catch (const drellion::DibError&) {
    }
    return 0;
}
