// Fuzz target: any bytes given to the TGA reader give a picture or a TgaError, never a crash.
#include <cstddef>
#include <cstdint>

#include "images/tga_image.h"

// Reads the bytes as a TGA file, twice into one object, and shows the result as a bitmap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    drellion::TTGAImage image;
    for (int pass = 0; pass < 2; ++pass) {
        try {
            drellion::ByteStream stream({data, size});
            image.ReadFromStream(stream);
            if (image.Header().PixelDepth >= 24) image.ToBitmap();
        } catch (const drellion::TgaError&) {
        }
    }
    return 0;
}
