// Packed DIB decoding with every size checked against the bytes at hand.
#include "images/dib_decode.h"

#include <cstdlib>
#include <string>

namespace drellion {
namespace {

// Size of the classic info header; later versions are longer and start the same way.
constexpr std::uint32_t InfoHeaderSize = 40;
// Largest width or height accepted, far above any picture the program carries.
constexpr std::int64_t MaxSide = MaxPictureSide;
// Compression value of uncompressed pixels.
constexpr std::uint32_t PlainRgb = 0;

// A little-endian unsigned 32-bit value at `offset`.
std::uint32_t U32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(bytes[offset]) | static_cast<std::uint32_t>(bytes[offset + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[offset + 2]) << 16 | static_cast<std::uint32_t>(bytes[offset + 3]) << 24;
}

// A little-endian signed 32-bit value at `offset`.
std::int32_t S32(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::int32_t>(U32(bytes, offset));
}

// A little-endian unsigned 16-bit value at `offset`.
std::uint16_t U16(std::span<const std::uint8_t> bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

}  // namespace

RgbPicture DecodeDib(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < InfoHeaderSize) throw DibError(MessageId::DibTooShort);
    const std::uint32_t headerSize = U32(bytes, 0);
    if (headerSize < InfoHeaderSize || headerSize > bytes.size()) throw DibError(MessageId::DibBadHeaderSize);
    const std::int64_t width = S32(bytes, 4);
    const std::int64_t signedHeight = S32(bytes, 8);
    const std::uint16_t planes = U16(bytes, 12);
    const std::uint16_t bitsPerPixel = U16(bytes, 14);
    const std::uint32_t compression = U32(bytes, 16);
    const std::uint32_t coloursUsed = U32(bytes, 32);
    const std::int64_t height = std::llabs(signedHeight);
    if (width <= 0 || height == 0 || width > MaxSide || height > MaxSide) {
        throw DibError(MessageId::DibBadSize, {std::to_string(width), std::to_string(signedHeight)});
    }
    if (planes != 1) throw DibError(MessageId::DibBadPlanes, {std::to_string(planes)});
    if (bitsPerPixel != 24 && bitsPerPixel != 32) {
        throw DibError(MessageId::DibBadDepth, {std::to_string(bitsPerPixel)});
    }
    if (compression != PlainRgb) throw DibError(MessageId::DibCompressed);

    // The pixels follow the header and the (optional) colour table.
    const std::uint64_t pixelOffset = headerSize + static_cast<std::uint64_t>(coloursUsed) * 4;
    const std::uint64_t bytesPerPixel = bitsPerPixel / 8;
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
    if (pixelOffset + stride * static_cast<std::uint64_t>(height) > bytes.size()) {
        throw DibError(MessageId::DibTruncated,
                       {std::to_string(bytes.size()), std::to_string(width), std::to_string(height)});
    }

    RgbPicture picture;
    picture.Width = static_cast<int>(width);
    picture.Height = static_cast<int>(height);
    picture.Pixels.resize(static_cast<std::size_t>(width * height * 3));
    const bool bottomUp = signedHeight > 0;
    for (int y = 0; y < picture.Height; ++y) {
        const std::uint64_t sourceRow = bottomUp ? static_cast<std::uint64_t>(picture.Height - 1 - y) : y;
        const std::uint8_t* source = bytes.data() + pixelOffset + sourceRow * stride;
        std::uint8_t* target = picture.At(0, y);
        for (int x = 0; x < picture.Width; ++x, source += bytesPerPixel, target += 3) {
            target[0] = source[2];
            target[1] = source[1];
            target[2] = source[0];
        }
    }
    return picture;
}

}  // namespace drellion
