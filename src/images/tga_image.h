// Reader of the program's TGA pictures (the font strip and the loading-screen corners).
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include "files/messages.h"
#include "images/rgb_picture.h"

namespace drellion {

// Raised for a TGA file that is truncated or describes an impossible picture.
class TgaError : public SaverError {
public:
    using SaverError::SaverError;
};

// Reads bytes from memory front to back, refusing to read past the end.
class ByteStream {
public:
    explicit ByteStream(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    // The next `count` bytes; throws TgaError when fewer remain.
    std::span<const std::uint8_t> Take(std::size_t count);
    // Bytes not read yet.
    std::size_t Remaining() const { return bytes_.size() - position_; }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// The 18-byte header at the start of a TGA file; multi-byte fields are little-endian.
struct TTGAHeader {
    std::uint8_t IDLength = 0;
    std::uint8_t ColorMapType = 0;
    std::uint8_t ImageType = 0;
    std::uint16_t ColorMapStart = 0;
    std::uint16_t ColorMapLength = 0;
    std::uint8_t ColorMapDepth = 0;
    std::uint16_t XOrigin = 0;
    std::uint16_t YOrigin = 0;
    std::uint16_t Width = 0;
    std::uint16_t Height = 0;
    std::uint8_t PixelDepth = 0;
    std::uint8_t Descriptor = 0;
};

// One TGA picture with its rows bottom first, each row left to right, each pixel's bytes in
// the file's order (blue, green, red, then alpha for 32-bit pixels).
class TTGAImage {
public:
    // Reads one complete picture, replacing what an earlier read left (the colour map only
    // when the new file has one). Run-length packets are unpacked and the image type lowered
    // by 8; rows stored right to left or top first are brought into the default order.
    // A truncated or impossible file raises TgaError and leaves the object as it was.
    void ReadFromStream(ByteStream& stream);

    // The header as the pixels now lie in memory.
    const TTGAHeader& Header() const { return header_; }
    // The pixel bytes, bottom row first: what a texture upload takes.
    const std::vector<std::uint8_t>& PixelData() const { return pixels_; }
    // The colour map as read; never applied to the pixels.
    const std::vector<std::uint8_t>& ColorMap() const { return colorMap_; }
    // An opaque RGB picture showing the image upright (alpha ignored); needs 24 or 32 bits.
    RgbPicture ToBitmap() const;

private:
    TTGAHeader header_;
    std::vector<std::uint8_t> pixels_;
    std::vector<std::uint8_t> colorMap_;
};

}  // namespace drellion
